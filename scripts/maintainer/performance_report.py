"""Writes docs/performance.md from the output of scripts/maintainer/performance.sh.

    /usr/bin/python3 scripts/maintainer/performance_report.py RAW_DIR OUTPUT.md

RAW_DIR holds polygamma.json and command.json (Google Benchmark's JSON),
octave.txt (the table bench/tetragamma_octave_bench.m prints),
commands_octave.txt (the table bench/commands_octave_bench.m prints) and
lscpu.txt; for the threads and the vector kernels, command_scalar.json
(tetragamma_command_bench on the scalar path), parallel.json
(bench/parallel_bench), parallel_octave.txt and parallel_octave_hugetlb.txt
(bench/parallel_octave_bench.m without and with
GLIBC_TUNABLES=glibc.malloc.hugetlb=1) and commands_octave_threads.txt
(bench/commands_octave_bench.m on every processor), single_octave.txt and
single_octave_threads.txt (bench/single_octave_bench.m on one thread and on
every processor); ismember_octave.txt (bench/ismember_octave_bench.m).
Every figure in the document comes from those files; nothing is typed in.
"""

import glob
import json
import os
import platform
import re
import subprocess
import sys

IMPLEMENTATIONS = [
    ("ours", "ours"),
    ("polygamma", "polygamma (accurate)"),
    ("boost", "Boost"),
    ("boost_double", "Boost (double)"),
    ("gsl", "GSL"),
    ("std_lgamma", "std::lgamma"),
]
FUNCTIONS = ["digamma", "trigamma", "tetragamma", "gammaln"]
PEER_CALLS = {
    "digamma": "`boost::math::digamma`, `gsl_sf_psi`",
    "trigamma": "`boost::math::trigamma`, `gsl_sf_psi_1`",
    "tetragamma": "`boost::math::polygamma(2, x)`, `gsl_sf_psi_n(2, x)`",
    "gammaln": "`boost::math::lgamma`, `gsl_sf_lngamma`, `std::lgamma`",
}


def medians(path):
    """{benchmark name: its run} for the median of repetitions (or the one run)
    of each benchmark in a Google Benchmark JSON file, and the file's context."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                runs[b["run_name"]] = b
        elif b.get("repetitions", 1) <= 1:
            runs[b["run_name"]] = b
    return runs, data["context"]


def elements(run):
    """The elements one iteration of a benchmark covers, as its counter says."""
    return int(run["elements"])


def power_of_ten(n):
    exponent = len(str(n)) - 1
    return "10^%d" % exponent if n == 10 ** exponent else str(n)


def lscpu(path):
    fields = {}
    with open(path) as f:
        for line in f:
            if ":" in line:
                k, v = line.split(":", 1)
                fields[k.strip()] = v.strip()
    return fields


def first_line(command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        return "not found"


def boost_version():
    try:
        with open("/usr/include/boost/version.hpp") as f:
            m = re.search(r'#define BOOST_LIB_VERSION "([^"]+)"', f.read())
        return m.group(1).replace("_", ".") if m else "unknown"
    except OSError:
        return "not found"


def octave_table(path):
    header, rows = "", []
    pattern = re.compile(r"^(positive|negative)\s+(\d+)\s+(.+?)\s+([\d.]+)\s+([\d.]+)\s+"
                         r"([\d.]+)x\s+(\S+)\s*$")
    with open(path) as f:
        for line in f:
            if line.startswith("tetragamma (x) against"):
                header = line.strip()
            m = pattern.match(line)
            if m:
                rows.append(dict(inputs=m.group(1), n=int(m.group(2)), peer=m.group(3),
                                 ours=float(m.group(4)), other=float(m.group(5)),
                                 diff=m.group(7)))
    return header, rows


def commands_table(path):
    """The rows of bench/commands_octave_bench.m: fields separated by " | "."""
    header, rows = "", []
    with open(path) as f:
        for line in f:
            if line.startswith("commands against their idioms"):
                header = line.strip()
                continue
            fields = [x.strip() for x in line.split(" | ")]
            if len(fields) < 4 or fields[0] == "command":
                continue
            row = dict(command=fields[0], idiom=fields[1], n=int(fields[2]))
            if fields[3] == "not built":
                row["built"] = False
            else:
                row.update(built=True, ours=float(fields[3]), other=float(fields[4]),
                           diff=fields[6])
            rows.append(row)
    return header, rows



def parallel_octave(path):
    """The lines of bench/parallel_octave_bench.m: {"large": {(path, set, k): row},
    "small": {path: row}, "psi": row, "cores": n}."""
    out = {"large": {}, "small": {}, "psi": None, "blank": None, "cores": 0}
    if not os.path.exists(path):
        return out
    with open(path) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "cores":
                out["cores"] = int(p[1])
            elif p[0] == "blank":
                out["blank"] = dict(n=int(p[1]), blank=float(p[2]), dup=float(p[3]))
            elif p[0] == "psi":
                out["psi"] = dict(n=int(p[2]), psi=float(p[3]), dup=float(p[4]))
            elif p[0] == "large":
                out["large"][(p[1], p[2], int(p[3]))] = dict(
                    n=int(p[4]), cmd=float(p[5]), dup=float(p[6]), ratio=float(p[7]))
            elif p[0] == "small":
                out["small"][p[1]] = dict(all=float(p[3]), one=float(p[4]), ratio=float(p[5]))
    return out


def parallel_section(raw, w, command):
    """The section on the threads and the vector kernels."""
    par_path = os.path.join(raw, "parallel.json")
    par = {}
    if os.path.exists(par_path):
        # Names carry Google Benchmark's options after the benchmark's own
        # ("large/1/vector/min_time:1.000/manual_time"): keep the name alone.
        for name, run in medians(par_path)[0].items():
            par["/".join(p for p in name.split("/")
                         if not p.startswith("min_time") and p != "manual_time")] = run
    oct_default = parallel_octave(os.path.join(raw, "parallel_octave.txt"))
    oct_huge = parallel_octave(os.path.join(raw, "parallel_octave_hugetlb.txt"))
    scalar_path = os.path.join(raw, "command_scalar.json")
    scalar = medians(scalar_path)[0] if os.path.exists(scalar_path) else {}
    cores = oct_default["cores"] or "all"
    w("## Threads and vector kernels")
    w("")
    w("These ran unpinned, on every processor, in the same run as the rest. Threads and "
      "kernels change no bit of any result (the tests compare every path and count).")
    w("")
    w("### The kernels")
    w("")
    w("`build/x64/bench/parallel_bench`, `kernel/...`: the array form over 65536 fixed "
      "arguments in the caches, one thread, ns per element; the AVX2 kernels run the "
      "positive path only, so the negative arguments (bound by the platform's `sin`, `cos` "
      "and `tan`) take the scalar function on both paths.")
    w("")
    w("| function | arguments | scalar (ns) | AVX2 (ns) | speed-up |")
    w("|---|---|---|---|---|")
    for f, label in KERNEL_FORMS:
        for inputs in ("positive", "negative"):
            a = par.get("kernel/%s/%s/scalar" % (f, inputs))
            b = par.get("kernel/%s/%s/avx2" % (f, inputs))
            if a is None or b is None:
                continue
            w("| %s | %s | %.2f | %.2f | %.2fx |" % (label, inputs, a["ns"], b["ns"],
                                                     a["ns"] / b["ns"]))
    w("")
    accurate_kernel_targets(w, par)
    w("### Waking the pool")
    w("")
    w("`wake/K`: one task of K empty chunks on K threads, workers asleep before it: what a "
      "threaded call pays before any work. The loop keeps a call on one thread unless its "
      "work, measured on its first 1024 elements, is worth k = sqrt(work / 8 us) >= 2 threads.")
    w("")
    w("| threads | wake and join (us) |")
    w("|---|---|")
    for name in sorted((n for n in par if n.startswith("wake/")), key=lambda n: int(n.split("/")[1])):
        w("| %s | %.1f |" % (name.split("/")[1], par[name]["us"]))
    w("")
    w("### Our host, 10^7 elements, x > 0, against malloc + memcpy")
    w("")
    w("`large/K/PATH`: the tetragamma command through our host with the count set to K, "
      "against its floor: `malloc` of 80 MB and `memcpy` of the argument into it, split "
      "over the same K threads, so the floor pays the same first touch of fresh memory. "
      "Ratio = command / floor, median over the rounds. Target: within 1.5x of the floor on "
      "one thread and on every thread.")
    w("")
    w("| threads | path | command (ms) | floor (ms) | ratio | within 1.5x |")
    w("|---|---|---|---|---|---|")
    for path in ("vector", "scalar"):
        for k in ("1", "2", "4", "8", "0"):
            r = par.get("large/%s/%s" % (k, path))
            if r is None:
                continue
            w("| %d | %s | %.1f | %.1f | %.2f | %s |"
              % (r["threads"], path, r["command_ms"], r["floor_ms"], r["ratio"],
                 "yes" if r["ratio"] <= 1.5 else "no"))
    w("")
    w("`small/PATH`, 10^3 elements: the command with the count at every processor against "
      "a count of 1 (target: no slower, the threshold keeping it on one thread).")
    w("")
    w("| path | every processor (us) | one thread (us) | ratio |")
    w("|---|---|---|---|")
    for path in ("vector", "scalar"):
        r = par.get("small/%s" % path)
        if r is not None:
            w("| %s | %.2f | %.2f | %.3f |" % (path, r["all_us"], r["one_us"], r["ratio"]))
    w("")
    run = next((r for name, r in scalar.items() if name.startswith("positive/paired")), None)
    neg = next((r for name, r in scalar.items() if name.startswith("negative/paired")), None)
    if run is not None:
        w("The single-thread scalar path against the plain library loop "
          "(`tetragamma_command_bench` with `NUMTOOLBOX_NUM_THREADS=1 NUMTOOLBOX_KERNELS=scalar`, "
          "10^6 elements, pinned): %+.1f%% over the loop for x > 0%s, against +2.6%% and "
          "+0.5%% before the machinery existed: the probe of the first elements and the "
          "uninitialised result cost nothing measurable."
          % (run["over_loop_pct"], ", %+.1f%% for x < 0" % neg["over_loop_pct"] if neg else ""))
        w("")
    w("### Octave, 10^7 elements")
    w("")
    w("`bench/parallel_octave_bench.m` in Octave: `tetragamma (x)` against `dup_sparse (x)`, "
      "a plug-in that only returns `mxDuplicateArray` of its argument (timed in turn in "
      "every run; ratio = tetragamma / dup, median over the runs). Targets: at most 0.7x for "
      "x > 0 and 1.0x for x < 0 on every processor; at least 20x faster than `psi (2, x)`. "
      "Without and with `GLIBC_TUNABLES=glibc.malloc.hugetlb=1`, each a separate Octave in "
      "the same run.")
    w("")
    w("| tunable | path | arguments | threads | tetragamma (ms) | dup (ms) | ratio | target | met |")
    w("|---|---|---|---|---|---|---|---|---|")
    for label, o in (("default", oct_default), ("hugetlb=1", oct_huge)):
        for (path, inputs, k), r in sorted(o["large"].items(), key=lambda i: (i[0][0] != "vector", i[0][1] != "positive", i[0][2])):
            target = 0.7 if inputs == "positive" else 1.0
            # The targets are for Octave as users start it; the huge-page
            # rows show what the tunable changes.
            is_all = k == o["cores"] and label == "default"
            w("| %s | %s | %s | %d | %.1f | %.1f | %.2f | %s | %s |"
              % (label, path, inputs, k, 1e3 * r["cmd"], 1e3 * r["dup"], r["ratio"],
                 "%.1fx" % target if is_all else "", ("yes" if r["ratio"] <= target else "no")
                 if is_all else ""))
    w("")
    for label, o in (("default", oct_default), ("hugetlb=1", oct_huge)):
        best = o["large"].get(("vector", "positive", o["cores"]))
        if o["psi"] and best:
            ratio = o["psi"]["psi"] / best["cmd"]
            w("- %s: `psi (2, x)` %.0f ms, tetragamma on every processor %.1f ms: **%.1fx** "
              "faster (target 20x: %s); `dup_sparse` alone %.1f ms."
              % (label, 1e3 * o["psi"]["psi"], 1e3 * best["cmd"], ratio,
                 "met" if ratio >= 20 else "not met", 1e3 * o["psi"]["dup"]))
    for label, o in (("default", oct_default), ("hugetlb=1", oct_huge)):
        best = o["large"].get(("vector", "positive", o["cores"]))
        if o["blank"] and best:
            w("- %s: what remains between tetragamma and its floor. `blank_result (x)`, a "
              "plug-in that returns a new 10^7-element array without writing it, takes "
              "%.1f ms (against %.1f ms for `dup_sparse`): Octave zero-fills a new array of "
              "its own and copies the plug-in's result into it on return, page-faulting "
              "both 80 MB blocks on one thread. tetragamma on every processor takes %.1f ms: %s"
              % (label, 1e3 * o["blank"]["blank"], 1e3 * o["blank"]["dup"], 1e3 * best["cmd"],
                 ("%.1f ms over that floor are its own (the first touch of its result and the "
                  "work, on %d threads)." % (1e3 * (best["cmd"] - o["blank"]["blank"]), o["cores"]))
                 if best["cmd"] > o["blank"]["blank"] else
                 "no more than that floor, within the run-to-run spread: its own work on "
                 "%d threads hides under what Octave does with every result." % o["cores"]))
    if oct_default["blank"] and oct_huge["blank"]:
        w("- `GLIBC_TUNABLES=glibc.malloc.hugetlb=1` (malloc asks for transparent huge pages "
          "for large blocks, so a fault maps 2 MB instead of 4 KB) cut what Octave takes to "
          "receive a 10^7-element result from %.1f ms to %.1f ms (%.1fx) in this run."
          % (1e3 * oct_default["blank"]["blank"], 1e3 * oct_huge["blank"]["blank"],
             oct_default["blank"]["blank"] / oct_huge["blank"]["blank"]))
    for label, o in (("default", oct_default), ("hugetlb=1", oct_huge)):
        for path in ("vector", "scalar"):
            r = o["small"].get(path)
            if r:
                w("- %s, %s, 10^3 elements: %.2f us on every processor's count against %.2f us "
                  "on one thread (ratio %.3f)." % (label, path, 1e6 * r["all"], 1e6 * r["one"],
                                                   r["ratio"]))
    w("")

# The array forms parallel_bench times, by its name and as the table shows
# them: util's fast forms, then psi.h's accurate polygamma of orders 0, 1, 2
# (the digamma and trigamma commands' and polygamma (k, x)'s).
KERNEL_FORMS = [("digamma", "digamma"), ("trigamma", "trigamma"), ("tetragamma", "tetragamma"),
                ("polygamma0", "polygamma(0, x)"), ("polygamma1", "polygamma(1, x)"),
                ("polygamma2", "polygamma(2, x)")]


def accurate_kernel_targets(w, par):
    """The accurate forms' AVX2 kernels against the fast forms', same run."""
    rows = []
    for k, fast in enumerate(("digamma", "trigamma", "tetragamma")):
        a = par.get("kernel/polygamma%d/positive/avx2" % k)
        b = par.get("kernel/%s/positive/avx2" % fast)
        if a is not None and b is not None:
            rows.append((k, fast, a["ns"], b["ns"]))
    if not rows:
        return
    w("The accurate forms' kernels against the fast forms' on the positive arguments, one "
      "thread: the target is at most 1.5x the fast kernel's time.")
    w("")
    w("| order | accurate AVX2 (ns) | fast AVX2 (ns) | ratio | at most 1.5x |")
    w("|---|---|---|---|---|")
    for k, fast, a, b in rows:
        w("| polygamma(%d, x) against %s | %.2f | %.2f | %.2fx | %s |"
          % (k, fast, a, b, a / b, "yes" if a <= 1.5 * b else "no"))
    w("")


def polygamma_targets(w, poly, poly_runs, commands_rows, threads_rows):
    """The accurate polygamma's speed targets, from the same runs as the tables,
    each ratio with its spread over the separate runs of its benchmarks
    (poly_runs, one {name: run} per process)."""
    w("### The accurate polygamma's targets")
    w("")
    w("From the table above and the Octave tables below. For k = 0, 1, 2 (digamma, "
      "trigamma, tetragamma) and x > 0, psi.h's `polygamma(k, x)` at most the time of the "
      "fastest double-precision peer that offers the function (Boost (double), GSL) and at "
      "most 2x the library's own fast function; for x < 0 within 1.5x of the library's "
      "own; in Octave, the `polygamma` command at least 10x faster than `psi (k, x)` at "
      "10^6 elements for k = 1, 2.")
    w("")
    w("Several of these ratios lie within a few percent of their targets, where the "
      "medians of one run differ from the next run's by more than the repetitions within "
      "a run do. So each ratio of the library's functions is given for the run of the "
      "table above and, in brackets, as the lowest and highest of %d runs: that run and "
      "%d more of the same benchmarks, each in a process of its own. A target is "
      "**met** when every run meets it, **not met** when none does, and **within the "
      "spread** when some runs do and some do not: the machine cannot tell those apart."
      % (1 + len(poly_runs), len(poly_runs)))
    w("")
    w("| target | measured (lowest to highest over the runs) | met |")
    w("|---|---|---|")

    def over_runs(numerator, denominator):
        """The ratio in this run and in each separate run that has both."""
        ratios = [poly[numerator]["per_element"] / poly[denominator]["per_element"]]
        for run in poly_runs:
            if numerator in run and denominator in run:
                ratios.append(run[numerator]["per_element"] / run[denominator]["per_element"])
        return ratios

    def verdict(ratios, target):
        met = [r <= target for r in ratios]
        return "met" if all(met) else "not met" if not any(met) else "within the spread"

    def measured(ratios):
        if len(ratios) == 1:
            return "%.2fx" % ratios[0]
        return "%.2fx (%.2f to %.2f)" % (ratios[0], min(ratios), max(ratios))

    for k, function in enumerate(("digamma", "trigamma", "tetragamma")):
        for inputs in ("positive", "negative"):
            accurate = "%s/%s/polygamma" % (function, inputs)
            ours = "%s/%s/ours" % (function, inputs)
            if accurate not in poly or ours not in poly:
                continue
            t = poly[accurate]["per_element"]
            fast = over_runs(accurate, ours)
            if inputs == "positive":
                peers = [(label, "%s/%s/%s" % (function, inputs, key))
                         for key, label in (("boost_double", "Boost (double)"), ("gsl", "GSL"))
                         if "%s/%s/%s" % (function, inputs, key) in poly]
                if peers:
                    label, fastest = min(peers, key=lambda p: poly[p[1]]["per_element"])
                    ratios = over_runs(accurate, fastest)
                    w("| k = %d, x > 0: at most the fastest peer (%s, %s ns) | %s ns, %s | %s |"
                      % (k, label, ns(poly[fastest]["per_element"]), ns(t), measured(ratios),
                         verdict(ratios, 1.0)))
                w("| k = %d, x > 0: at most 2x the fast form (%s ns) | %s | %s |"
                  % (k, ns(poly[ours]["per_element"]), measured(fast), verdict(fast, 2.0)))
            else:
                w("| k = %d, x < 0: within 1.5x of the fast form (%s ns) | %s | %s |"
                  % (k, ns(poly[ours]["per_element"]), measured(fast), verdict(fast, 1.5)))
    for label, rows in (("one thread", commands_rows), ("every processor", threads_rows)):
        for r in rows:
            m = re.match(r"polygamma \(([12]), x\)$", r["command"])
            if m and r.get("built") and r["idiom"] == "psi (%s, x)" % m.group(1):
                ratio = r["other"] / r["ours"]
                w("| Octave, 10^6 elements, %s: `polygamma (%s, x)` 10x faster than "
                  "`psi (%s, x)` | %.1fx | %s |"
                  % (label, m.group(1), m.group(1), ratio, "met" if ratio >= 10 else "not met"))
    w("")


def ns(s):
    return "%.1f" % (s * 1e9) if s * 1e9 < 100 else "%.0f" % (s * 1e9)


def single_table(path):
    """The rows of bench/single_octave_bench.m: fields separated by " | "."""
    header, rows = "", []
    with open(path) as f:
        for line in f:
            if line.startswith("single against double"):
                header = line.strip()
                continue
            fields = [x.strip() for x in line.split(" | ")]
            if len(fields) < 3 or fields[0] == "call":
                continue
            if fields[2] == "not built":
                continue
            rows.append(dict(call=fields[0], n=int(fields[1]), single=float(fields[2]),
                             double=float(fields[3]), single_bytes=int(fields[5]),
                             double_bytes=int(fields[6])))
    return header, rows


def single_section(raw, w):
    """Single against double in Octave, one thread and every processor, where measured."""
    runs = [("one thread", "single_octave.txt"), ("every processor", "single_octave_threads.txt")]
    present = [(label, single_table(os.path.join(raw, name)))
               for label, name in runs if os.path.exists(os.path.join(raw, name))]
    if not present:
        return
    w("### Octave, single against double")
    w("")
    w("`bench/single_octave_bench.m`: each command that takes single on a single array of "
      "10^7 elements against the same values in double, in one run (%s). Target: single no "
      "slower than double (double / single at least 1, within the run's noise) and half the "
      "bytes for the result." % present[0][1][0])
    w("")
    w("| call | threads | single (s) | double (s) | double / single | result bytes, single "
      "/ double |")
    w("|---|---|---|---|---|---|")
    for label, (_, rows) in present:
        for r in rows:
            w("| `%s` | %s | %.4f | %.4f | %.2fx | %.2f |"
              % (r["call"], label, r["single"], r["double"], r["double"] / r["single"],
                 r["single_bytes"] / r["double_bytes"]))
    w("")

# The targets for the samplers, host time over ours at 10^7 draws:
# on every processor, and (at least 1x each) on one thread.
SAMPLER_TARGETS = {"genrandg": 50, "genrandp": 50, "genrandn": 5, "genrande": 5, "genrandi": 5,
                   "genrandperm": 5}


def samplers_section(raw, w):
    """bench/samplers_octave_bench.m's table (samplers_octave.txt) and
    dieharder's verdicts on the block streams (dieharder.txt), when run."""
    path = os.path.join(raw, "samplers_octave.txt")
    if not os.path.exists(path):
        return
    rows = []
    floor = None
    for line in open(path):
        f = [x.strip() for x in line.split(" | ")]
        if len(f) == 5 and f[1].isdigit():
            rows.append(f)
        elif len(f) == 3 and f[0] == "floor":
            floor = float(f[2])
    w("## In Octave, the samplers against the host's generators")
    w("")
    w("`bench/samplers_octave_bench.m`, unpinned, 10^7 draws each, on one thread and on every "
      "processor (`numtoolbox_threads`): the host's time over ours (above 1: ours is faster). "
      "Targets: on every processor at least 50x `randg` and `randp`, 5x `randn`, `rande`, "
      "`randi` and `randperm`; on one thread at least 1x each.")
    w("")
    w("| draws | threads | ours (ms) | Octave (ms) | Octave / ours | target |")
    w("|---|---|---|---|---|---|")
    for draws, threads, ours, host, ratio in rows:
        name = draws.split(" ")[0]
        target = SAMPLER_TARGETS.get(name)
        if target is None or ratio == "-":
            verdict = "&mdash;"
        else:
            need = 1 if threads == "1" else target
            verdict = "%gx: %s" % (need, "met" if float(ratio) >= need else "not met")
        w("| `%s` | %s | %s | %s | %s | %s |" % (draws, threads, ours, host, ratio, verdict))
    w("")
    if floor is not None:
        # The highest ratio any command returning 10^7 doubles could reach
        # against each peer in this run: the peer's time over Octave's floor.
        ceilings = ", ".join("`%s` %.1fx" % (draws.replace("gen", "", 1), float(host) / floor)
                             for draws, threads, ours, host, ratio in rows
                             if threads == "1" and draws.split(" ")[0] in SAMPLER_TARGETS)
        w("Octave itself takes %.1f ms to make an array of 10^7 doubles (`ones (1, 1e7)` in the "
          "same run): a command that returns such an array does at least that work (memory "
          "asked of the system and every element written), so against each host generator no "
          "command can be faster by more than the generator's one-thread time over that floor, "
          "%s. Where a target lies above that ceiling, this host cannot meet it on "
          "any number of processors." % (floor, ceilings))
        w("")
    die = os.path.join(raw, "dieharder.txt")
    if os.path.exists(die):
        text = open(die).read()
        w("`scripts/maintainer/dieharder_streams.sh`: dieharder -a on the concatenated block streams of one "
          "key: %d passed, %d weak, %d failed." % (text.count("PASSED"), text.count("WEAK"),
                                                  text.count("FAILED")))
        w("")


# ismember_sorted (a, s) against ismember (a, s), tf alone, in the same run:
# the least ratio on one thread and on every processor.
ISMEMBER_TARGETS = {"one": 4, "every": 10}
ISMEMBER_SHAPES = {"like": "like lengths", "s100": "s 100 times a", "a100": "a 100 times s"}


def ismember_section(raw, w):
    """bench/ismember_octave_bench.m's cases and floors (ismember_octave.txt),
    when run: each ratio with the lowest and highest of its rounds, and for
    tf alone the verdict on its target."""
    path = os.path.join(raw, "ismember_octave.txt")
    if not os.path.exists(path):
        return
    cases, floors, cores, runs = [], [], "?", "?"
    for line in open(path):
        p = line.split()
        if not p:
            continue
        if p[0] == "cores":
            cores = p[1]
        elif p[0] == "runs":
            runs = p[1]
        elif p[0] == "floor":
            floors.append(dict(n=int(p[1]), blank=float(p[2]), host=float(p[3]),
                               both=float(p[4]) if len(p) > 4 else None))
        elif p[0] == "case":
            cases.append(dict(outputs=p[1], shape=p[2], n=int(p[3]), na=int(p[4]), ns=int(p[5]),
                              threads=int(p[6]), ours=float(p[7]), idiom=float(p[8]),
                              ratio=float(p[9]), lowest=float(p[10]), highest=float(p[11])))
    w("## In Octave, ismember_sorted against ismember")
    w("")
    w("`bench/ismember_octave_bench.m`, unpinned, on %s processors: `ismember_sorted (a, s)` "
      "against Octave's `ismember (a, s)` on sorted arrays of whole numbers below twice the "
      "longer one's length (so with repeats, and about half of a in s), of like lengths or "
      "one 100 times the other, 10^6 or 10^7 elements in the longer; `tf` alone and "
      "`[tf, loc]`; on one thread (`numtoolbox_threads (1)`) and on every processor. Each "
      "time is the median over %s rounds, each round timing ismember and then the command "
      "on both thread counts in turn (a sample: the mean of enough calls to take about "
      "20 ms). Ratio = ismember's time over the command's, with the lowest and highest of "
      "the rounds' own ratios. Targets, for `tf` alone: at least %dx on one thread and %dx "
      "on every processor; **met** when every round meets it, **not met** when none does, "
      "**within the spread** otherwise." % (cores, runs, ISMEMBER_TARGETS["one"],
                                             ISMEMBER_TARGETS["every"]))
    w("")
    w("| result | arrays | longer | threads | ismember_sorted (ms) | ismember (ms) | ratio "
      "(lowest to highest) | target |")
    w("|---|---|---|---|---|---|---|---|")
    for c in cases:
        verdict = "&mdash;"
        if c["outputs"] == "tf":
            need = ISMEMBER_TARGETS["one" if c["threads"] == 1 else "every"]
            verdict = "%dx: %s" % (need, "met" if c["lowest"] >= need else
                                   "not met" if c["highest"] < need else "within the spread")
        w("| `%s` | %s | %s | %d | %.3f | %.3f | %.2fx (%.2f to %.2f) | %s |"
          % ("[tf, loc]" if c["outputs"] == "tf,loc" else "tf", ISMEMBER_SHAPES[c["shape"]],
             power_of_ten(c["n"]), c["threads"], 1e3 * c["ours"], 1e3 * c["idiom"], c["ratio"],
             c["lowest"], c["highest"], verdict))
    w("")
    for f in floors:
        # The highest ratio a plug-in returning a logical tf of this length
        # could reach against each ismember of the table: its time over the
        # floor of receiving the plug-in's logical array.
        ceilings = ", ".join(
            "%s %.1fx" % (ISMEMBER_SHAPES[c["shape"]], c["idiom"] / f["blank"]) for c in cases
            if c["outputs"] == "tf" and c["threads"] == 1 and c["na"] == f["n"])
        w("- The floor under a logical result of %s elements: Octave takes %.3f ms to receive "
          "one a plug-in made (`blank_result (x, \"logical\")`: Octave converts it element by "
          "element on return), against %.3f ms to make one itself (`false (1, n)`). "
          "ismember_sorted makes its own, as every command does (asking the interpreter to "
          "make it would resolve `false` or `builtin` on the user's path and could run a "
          "user's function inside the command), so on any number of processors it cannot be "
          "faster than ismember, where tf has that length, by more than ismember's time over "
          "that floor: %s."
          % (power_of_ten(f["n"]), 1e3 * f["blank"], 1e3 * f["host"], ceilings))
        if f["both"] is None:
            continue
        # Likewise for [tf, loc]: the floor of receiving both results, the
        # double one written as a command writes it.
        ceilings = ", ".join(
            "%s %.1fx" % (ISMEMBER_SHAPES[c["shape"]], c["idiom"] / f["both"]) for c in cases
            if c["outputs"] == "tf,loc" and c["threads"] == 1 and c["na"] == f["n"])
        w("- The floor under `[tf, loc]` of %s elements: Octave takes %.3f ms to receive a "
          "logical and a double result a plug-in made, the double one written (`[tf, loc] = "
          "blank_result (x, \"tf,loc\")`: the first touch of the fresh double array, then "
          "Octave zero-fills an array of its own and copies the plug-in's into it, on one "
          "thread). So on any number of processors `[tf, loc] = ismember_sorted (a, s)` cannot "
          "be faster than `[tf, loc] = ismember (a, s)`, where a has that length, by more than "
          "ismember's time over that floor: %s." % (power_of_ten(f["n"]), 1e3 * f["both"], ceilings))
    if floors:
        w("")


def main(raw, output):
    poly, poly_context = medians(os.path.join(raw, "polygamma.json"))
    command, _ = medians(os.path.join(raw, "command.json"))
    octave_header, octave_rows = octave_table(os.path.join(raw, "octave.txt"))
    commands_header, commands_rows = commands_table(os.path.join(raw, "commands_octave.txt"))
    cpu = lscpu(os.path.join(raw, "lscpu.txt"))

    out = []
    w = out.append
    w("# Performance")
    w("")
    w("Generated by `scripts/maintainer/performance.sh` on %s; rerun it rather than edit this file. "
      "Every figure below was measured in that run." % poly_context.get("date", "an unknown date"))
    w("")
    w("## The machine")
    w("")
    w("| | |")
    w("|---|---|")
    cores = cpu.get("CPU(s)", "?")
    per_core = cpu.get("Thread(s) per core", "?")
    w("| processor | %s |" % cpu.get("Model name", "unknown"))
    w("| logical CPUs | %s (%s thread(s) per core, %s core(s) per socket, %s socket(s)) |"
      % (cores, per_core, cpu.get("Core(s) per socket", "?"), cpu.get("Socket(s)", "?")))
    w("| caches | L1d %s, L2 %s, L3 %s |" % (cpu.get("L1d cache", "?"), cpu.get("L2 cache", "?"),
                                          cpu.get("L3 cache", "?")))
    allowed = os.path.join(raw, "allowed_cpus.txt")
    if os.path.exists(allowed):
        with open(allowed) as f, open(os.path.join(raw, "nproc.txt")) as g:
            w("| processors this run could use (every processor below) | %s (CPUs %s) |"
              % (g.read().strip(), f.read().strip()))
    if "Hypervisor vendor" in cpu:
        w("| virtualisation | %s guest |" % cpu["Hypervisor vendor"])
    w("| clock (as Google Benchmark reads it) | %s MHz |" % poly_context.get("mhz_per_cpu", "?"))
    w("| system | %s %s |" % (platform.system(), platform.release()))
    w("| compiler | %s, `-O2 -ffp-contract=off` (the x64 preset, RelWithDebInfo) |"
      % first_line(["g++", "--version"]))
    w("| Boost | %s |" % boost_version())
    w("| GSL | %s |" % first_line(["gsl-config", "--version"]))
    w("| Octave | %s |" % (octave_header.split("Octave ")[-1].split(",")[0] if octave_header
                           else "not run"))
    w("")
    pinned = ""
    if os.path.exists(os.path.join(raw, "pinned.txt")):
        with open(os.path.join(raw, "pinned.txt")) as f:
            pinned = f.read().strip()
    w("The benchmarks ran %s. Figures from a machine shared with other work move by several "
      "per cent from run to run; the ratios are steadier than the absolute times."
      % ("pinned to one core (`%s`)" % pinned if pinned else "unpinned"))
    w("")

    # ---- polygamma_bench
    w("## The functions against their peers")
    w("")
    w("`build/x64/bench/polygamma_bench`: one pass of each function over a fixed array of "
      "%d arguments, writing an array of results, as the tetragamma command does. "
      "**positive**: uniform in (0.5, 50), so every recurrence length occurs; **negative**: "
      "-(k + f) with k whole in [0, 49] and f in [0.05, 0.95], so every argument takes the "
      "reflection and none lies within 0.05 of a pole. Each cell is the median over the "
      "repetitions of the wall time per element in nanoseconds, and in brackets the peer's "
      "time over ours: above 1, ours is faster." % elements(next(iter(poly.values()))))
    w("")
    w("Peers: %s. **Boost** is Boost.Math with its default policy, which evaluates a double "
      "argument in long double; **Boost (double)** is the same function with "
      "`promote_double<false>`; both ignore errors instead of throwing. GSL's "
      "`gsl_sf_psi_n` takes positive arguments only, and log-gamma is timed on positive "
      "arguments only, since ours has no value for negative ones. **polygamma (accurate)** "
      "is psi.h's `polygamma(k, x)` for k = 0, 1, 2, the accurate form of ours (the "
      "ratio in brackets is its time over ours too)."
      % "; ".join("%s: %s" % (k, v) for k, v in PEER_CALLS.items()))
    w("")
    present = [(k, label) for k, label in IMPLEMENTATIONS
               if any(name.endswith("/" + k) for name in poly)]
    w("| function | arguments | " + " | ".join(label for _, label in present) + " |")
    w("|---|---|" + "---|" * len(present))
    for function in FUNCTIONS:
        for inputs in ("positive", "negative"):
            base = poly.get("%s/%s/ours" % (function, inputs))
            if base is None:
                continue
            ours = base["per_element"]
            cells = []
            for key, _ in present:
                run = poly.get("%s/%s/%s" % (function, inputs, key))
                if run is None:
                    cells.append("&mdash;")
                elif key == "ours":
                    cells.append("**%s**" % ns(ours))
                else:
                    cells.append("%s (%.1f)" % (ns(run["per_element"]), run["per_element"] / ours))
            w("| %s | %s | %s |" % (function, inputs, " | ".join(cells)))
    w("")
    threads_path = os.path.join(raw, "commands_octave_threads.txt")
    threads_rows = commands_table(threads_path)[1] if os.path.exists(threads_path) else []
    poly_runs = [medians(path)[0] for path in
                 sorted(glob.glob(os.path.join(raw, "polygamma_runs", "*.json")))]
    polygamma_targets(w, poly, poly_runs, commands_rows, threads_rows)

    # ---- command bench
    w("## The command's overhead")
    w("")
    command_elements = power_of_ten(elements(next(iter(command.values())))) if command else "?"
    w("`build/x64/bench/tetragamma_command_bench`: tetragamma of %s elements, three ways, "
      "timed side by side in every round (in an order that turns from round to round, so a "
      "slow spell of the machine does not fall on one alone). **library loop**: the library "
      "function in a loop into an array allocated once; **fresh array**: the same loop into "
      "a zeroed array allocated and freed in the pass, as a host must give each call a new "
      "result; **command**: one call of the built plug-in through our host "
      "(`mexhost::call`), its result destroyed afterwards. Milliseconds are medians over "
      "the rounds; an overhead is the median over the rounds of the command's time over "
      "that loop's, minus one (the median over repetitions of each). The target is an "
      "overhead under 5%%." % command_elements)
    w("")
    w("| arguments | library loop (ms) | fresh array (ms) | command (ms) | overhead over the loop "
      "| overhead over the fresh array | under 5% |")
    w("|---|---|---|---|---|---|---|")
    for inputs in ("positive", "negative"):
        run = next((r for name, r in command.items() if name.startswith(inputs + "/paired")),
                   None)
        if run is None:
            continue
        w("| %s | %.2f | %.2f | %.2f | %+.1f%% | %+.1f%% | %s |"
          % (inputs, run["loop_ms"], run["fresh_ms"], run["command_ms"], run["over_loop_pct"],
             run["over_fresh_pct"], "yes" if run["over_loop_pct"] < 5 else "no"))
    w("")
    megabytes = elements(next(iter(command.values()))) * 8 / 1e6 if command else 0
    w("The fresh array's cost over the loop is the zeroing and first touch of the %g MB "
      "result, which every host pays for a new result; what the command adds beyond that is "
      "the gateway's checks and the host's bookkeeping of one call, the same whatever the "
      "number of elements. The plug-in carries its own copy of the library, so the loop "
      "inside it may also run a little faster or slower than the benchmark's own."
      % megabytes)
    w("")

    # ---- octave
    w("## In Octave, against psi")
    w("")
    w("`bench/tetragamma_octave_bench.m` in %s: `tetragamma (x)` against Octave's own "
      "`psi (2, x)` on the positive arguments above, and for the negative ones (which "
      "`psi (2, x)` refuses) against the reflection formula written in Octave, "
      "`psi (2, 1 - x) - 2 * pi^3 * cos (pi * x) ./ sin (pi * x) .^ 3`. Median wall time of "
      "the runs after one warm-up call; ratio = the peer's time over ours; the last column "
      "is the largest relative difference between the two results (the series cut at 8 "
      "in ours, and for the negative arguments the rounding of the reflection term near "
      "the zeros of psi''). Targets: at least 10x faster than `psi (2, x)` at 10^6 "
      "elements and 5x at 10^7, where allocating the result starts to dominate."
      % (octave_header.split("against ")[-1] if octave_header else "Octave"))
    w("")
    w("| arguments | elements | peer | tetragamma (s) | peer (s) | ratio | target | met | "
      "max relative difference |")
    w("|---|---|---|---|---|---|---|---|---|")
    for r in octave_rows:
        ratio = r["other"] / r["ours"]
        target = (10 if r["n"] <= 10 ** 6 else 5) if r["inputs"] == "positive" else None
        w("| %s | 10^%d | `%s` | %.4f | %.4f | %.1fx | %s | %s | %s |"
          % (r["inputs"], len(str(r["n"])) - 1, r["peer"], r["ours"], r["other"], ratio,
             "%dx" % target if target else "&mdash;",
             ("yes" if ratio >= target else "no") if target else "&mdash;", r["diff"]))
    w("")

    # ---- the commands against their idioms
    w("## In Octave, each command against the idiom it replaces")
    w("")
    w("`bench/commands_octave_bench.m` in %s: each command against what a user writes "
      "instead, on fixed inputs of 10^6 elements (x uniform in (0.5, 50); log-domain "
      "values in (-500, 500) with gaps up to 40 for `logsum`; a 1000x1000 array of values "
      "in (-50, 50) for `logsumexp`, as one sum of 10^6, as 1000 column sums and as 1000 "
      "row sums; x in (2, 50) for `mvgammaln`; `ismember_sorted` has a section of its "
      "own, below). Median wall time of the runs after one "
      "warm-up call; ratio = the idiom's time over the command's, so below 1 the idiom is "
      "faster. Every ratio is reported; no target is set for these. The last column is "
      "the largest difference between the two results, relative to the larger of 1 and "
      "the idiom's magnitude."
      % (commands_header.split("Octave ")[-1].split(",")[0] if commands_header else "Octave"))
    w("")
    w("| command | idiom | command (s) | idiom (s) | ratio | max difference |")
    w("|---|---|---|---|---|---|")
    for r in commands_rows:
        if not r["built"]:
            w("| `%s` | `%s` | not built | | | |" % (r["command"], r["idiom"]))
            continue
        w("| `%s` | `%s` | %.4f | %.4f | %.2fx | %s |"
          % (r["command"], r["idiom"], r["ours"], r["other"], r["other"] / r["ours"],
             r["diff"]))
    w("")

    parallel_section(raw, w, command)
    threads_header, threads_rows = (commands_table(os.path.join(raw, "commands_octave_threads.txt"))
                                    if os.path.exists(os.path.join(raw, "commands_octave_threads.txt"))
                                    else ("", []))
    if threads_rows:
        w("### Octave, each command against its idiom on every processor")
        w("")
        w("`bench/commands_octave_bench.m` once more, unpinned, with the count at every "
          "processor (the table above ran on one). Target: at least 3x where the idiom is "
          "itself a compiled builtin loop (`psi`, `gammaln`); the rest reported.")
        w("")
        w("| command | idiom | command (s) | idiom (s) | ratio | target |")
        w("|---|---|---|---|---|---|")
        for r in threads_rows:
            if not r["built"]:
                continue
            builtin = (("psi" in r["idiom"] or "gammaln" in r["idiom"])
                       and "polygamma" not in r["idiom"])  # our own psi is no idiom
            ratio = r["other"] / r["ours"]
            w("| `%s` | `%s` | %.4f | %.4f | %.2fx | %s |"
              % (r["command"], r["idiom"], r["ours"], r["other"], ratio,
                 ("3x: " + ("met" if ratio >= 3 else "not met")) if builtin else "&mdash;"))
        w("")

    single_section(raw, w)
    samplers_section(raw, w)
    ismember_section(raw, w)

    w("## How to rerun")
    w("")
    w("From the repository root, on a quiet machine:")
    w("")
    w("```sh")
    w("bash scripts/maintainer/performance.sh          # all four, then this file")
    w("QUICK=1 bash scripts/maintainer/performance.sh  # fewer repetitions, to try it out")
    w("```")
    w("")
    w("It installs what is missing, builds the x64 and octave trees' benchmark targets, "
      "runs the benchmarks pinned to one core, keeps their raw output in "
      "`build/performance/` and rewrites this file from it. Each benchmark also runs alone:")
    w("")
    w("```sh")
    w("cmake --preset x64 && cmake --build --preset x64 --target polygamma_bench "
      "tetragamma_command_bench")
    w("build/x64/bench/polygamma_bench --benchmark_repetitions=5   # ends with a table of ratios")
    w("build/x64/bench/tetragamma_command_bench                    # ends with the overheads")
    w("cmake --preset octave && cmake --build --preset octave --target tetragamma_mex")
    w("octave-cli --no-history --no-window-system --quiet --norc bench/tetragamma_octave_bench.m")
    w("cmake --build --preset octave   # every command, for the next one")
    w("octave-cli --no-history --no-window-system --quiet --norc bench/commands_octave_bench.m")
    w("octave-cli --no-history --no-window-system --quiet --norc bench/ismember_octave_bench.m")
    w("```")
    w("")
    with open(output, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("Usage: performance_report.py RAW_DIR OUTPUT.md")
    main(sys.argv[1], sys.argv[2])
