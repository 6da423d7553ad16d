# A 20,000-character string built one `+=` at a time.
def run():
    s = ""
    for i in range(20000):
        s += "x"
    return len(s)
