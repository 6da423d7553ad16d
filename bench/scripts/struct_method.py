# 2,000,000 calls of a class's method that updates a member.
class Counter:
    def __init__(self):
        self.total = 0

    def add(self, n):
        self.total += n


def run():
    c = Counter()
    for i in range(2000000):
        c.add(1)
    return c.total
