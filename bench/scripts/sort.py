# 200,000 pseudo-random integers appended to a list, then sorted; five times.
def run():
    middle = 0
    for k in range(1, 6):
        a = []
        seed = k
        for i in range(200000):
            seed = (seed * 75 + 74) % 65537
            a.append(seed)
        a.sort()
        middle += a[99999]
    return middle
