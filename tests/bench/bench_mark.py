#!/usr/bin/env python3
"""A year's answer files marked at once: `exam --mark` over 10,000 of them
against `cat` of the same files, each timed in the same run, the best of
several. Figures, not a pass or fail: run by hand or by the test command.

    python3 tests/bench/bench_mark.py build/exam [FILES]"""

import os
import subprocess
import sys
import tempfile
import time

KEY = "".join(f"Question {n}\nA) a\nB) b\nC) c\nD) d\nANSWER: {'ABCD'[n % 4]}\n\n"
              for n in range(20))
RUNS = 7


def best(argv, cwd):
    took = []
    for _ in range(RUNS):
        started = time.perf_counter()
        subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, check=False)
        took.append(time.perf_counter() - started)
    return min(took)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    exam = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 10000
    with tempfile.TemporaryDirectory(prefix="exam-bench-") as d:
        with open(os.path.join(d, "key.txt"), "w") as f:
            f.write(KEY)
        names = []
        for i in range(count):
            names.append(f"{2026000 + i}.txt")
            # Some complete, some cut short, as a year's files are.
            answers = [(i * 7 + q) % 4 + 1 for q in range(20 - i % 5)]
            with open(os.path.join(d, names[-1]), "wb") as f:
                f.write(b"".join(b"%d \r\n" % a for a in answers))
        marked = best([exam, "--mark", "key.txt", *names], d)
        csv = best([exam, "--csv", "--mark", "key.txt", *names], d)
        cat = best(["cat", *names], d)
    print(f"{count} answer files of 20 questions, the best of {RUNS} runs:")
    print(f"  cat                {cat * 1000:8.1f} ms")
    print(f"  exam --mark        {marked * 1000:8.1f} ms  ({marked / cat:.2f} x cat)")
    print(f"  exam --csv --mark  {csv * 1000:8.1f} ms  ({csv / cat:.2f} x cat)")


if __name__ == "__main__":
    main()
