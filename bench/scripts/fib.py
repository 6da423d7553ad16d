# Recursive calls: fib(25), ten times.
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)


def run():
    r = 0
    for k in range(10):
        r = fib(25)
    return r
