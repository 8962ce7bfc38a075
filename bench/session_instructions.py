#!/usr/bin/env python3
# Runs a program on a pseudo-terminal of 80x25 (TERM=xterm-256color, a UTF-8 locale),
# answers its cursor position question, types the two-column session one answer at a
# time, each once the output has been quiet for a second, and waits for the end. Run it
# with valgrind in front of the program to count the instructions of the whole session:
#
#   bench/session_instructions.py '\r' valgrind --tool=callgrind \
#       --callgrind-out-file=session.out build-bench/bin/circuiti-magnetici
#   bench/session_instructions.py '\n' valgrind --tool=callgrind \
#       --callgrind-out-file=lines.out build-bench/bench/read_a_line
#   callgrind_annotate session.out | grep 'PROGRAM TOTALS'
#
# The first argument ends each answer: a CR for the program (its keys are raw), a line
# feed for the line program (the terminal's own line editing), which then gets the end
# of input.
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

# LAMIERA NORMALE L=1 S=0.01 in series with an air gap L=0.001 S=0.01, FMMA 1000, column 1
# from 1.1 T, then W (testing/recorded_sessions.h).
ANSWERS = ["", "2", "4", "1", "0.01", "7", "0.001", "0.01", "1000", "1", "1.1", "W"]


def main():
    ending = sys.argv[1].encode().decode("unicode_escape")
    command = sys.argv[2:]
    pid, master = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["LANG"] = "C.UTF-8"
        os.execvp(command[0], command)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    received = 0
    # With SESSION_BYTES set, what the program sent is written to that file.
    log = open(os.environ["SESSION_BYTES"], "wb") if os.environ.get("SESSION_BYTES") else None

    def read_until_quiet(quiet):
        nonlocal received
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(master, 65536)
            except OSError:
                return False
            if not data:
                return False
            received += len(data)
            if log:
                log.write(data)
            last = time.monotonic()
            if b"\x1b[6n" in data:
                os.write(master, b"\x1b[1;1R")
        return True

    read_until_quiet(2.0)
    for answer in ANSWERS:
        os.write(master, (answer + ending).encode())
        if not read_until_quiet(1.0):
            break
    if ending == "\n":
        os.write(master, b"\x04")  # the end of input, for the line program
    read_until_quiet(3.0)
    os.close(master)
    _, status = os.waitpid(pid, 0)
    print(f"{received} bytes received, exit status {os.waitstatus_to_exitcode(status)}",
          file=sys.stderr)


main()
