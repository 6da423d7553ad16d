# 10,000,000 turns of a float recurrence, which settles at 2.
def run():
    x = 0.0
    for i in range(10000000):
        x = x * 0.5 + 1.0
    return x
