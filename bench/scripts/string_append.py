# A 1,000,000-character string built one `+=` at a time.
def run():
    s = ""
    for i in range(1000000):
        s += "x"
    return len(s)
