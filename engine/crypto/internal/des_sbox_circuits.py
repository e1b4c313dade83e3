import re, sys, itertools, functools, random
src = open(__import__('os').path.join(__import__('os').path.dirname(__file__), 'des_tables.h')).read()
m = re.search(r's_boxes\[8\]\[4\]\[16\] \{(.*?)\};', src, re.S).group(1)
nums = list(map(int, re.findall(r'\d+', m)))
FULL = (1 << 64) - 1
VARS = []
for k in range(6):  # a1..a6, a1 = most significant input bit
    tt = 0
    for v in range(64):
        if (v >> (5 - k)) & 1: tt |= 1 << v
    VARS.append(tt)

def cof(f, k, val):
    r = 0
    for v in range(64):
        src_v = (v | (1 << (5 - k))) if val else (v & ~(1 << (5 - k)))
        if (f >> src_v) & 1: r |= 1 << v
    return r

cof_cache = {}
def cofc(f, k, val):
    key = (f, k, val)
    r = cof_cache.get(key)
    if r is None:
        r = cof(f, k, val); cof_cache[key] = r
    return r

def support(f):
    return [k for k in range(6) if cofc(f, k, 0) != cofc(f, k, 1)]

class Builder:
    def __init__(self):
        self.known = {VARS[k]: 'a%d' % (k + 1) for k in range(6)}
        self.lines = []
        self.count = 0
    def new(self, expr, tt):
        self.count += 1
        name = 't%d' % self.count
        self.lines.append('    V %s = %s;' % (name, expr))
        self.known[tt] = name
        return name
    def costs(self):
        known = self.known
        @functools.lru_cache(maxsize=None)
        def cost(f):
            if f in known: return (0, ('known',))
            if (f ^ FULL) in known: return (1, ('not',))
            best = (10**9, None)
            for k in support(f):
                f0 = cofc(f, k, 0); f1 = cofc(f, k, 1); d = f0 ^ f1
                opts = []
                if f0 == 0: opts.append((1, ('and', k, f1)))
                elif f1 == 0: opts.append((1, ('andnot', k, f0)))
                elif f1 == FULL: opts.append((1, ('or', k, f0)))
                elif f0 == FULL: opts.append((2, ('ornot', k, f1)))
                elif d == FULL: opts.append((1, ('xorv', k, f0)))
                else:
                    opts.append((2, ('mux0', k, f0, d)))
                    opts.append((2, ('mux1', k, f1, d)))
                    opts.append((3, ('mux', k, f0, f1)))
                for base, plan in opts:
                    c = base + sum(cost(g)[0] for g in plan[2:])
                    if c < best[0]: best = (c, plan)
            return best
        return cost
    def build(self, f, cost):
        if f in self.known: return self.known[f]
        c, plan = cost(f)
        if plan[0] == 'not':
            return self.new('~%s' % self.known[f ^ FULL], f)
        kind, k = plan[0], plan[1]
        v = 'a%d' % (k + 1)
        subs = [self.build(g, cost) for g in plan[2:]]
        if kind == 'and': return self.new('%s & %s' % (v, subs[0]), f)
        if kind == 'andnot': return self.new('~%s & %s' % (v, subs[0]), f)
        if kind == 'or': return self.new('%s | %s' % (v, subs[0]), f)
        if kind == 'xorv': return self.new('%s ^ %s' % (v, subs[0]), f)
        if kind == 'ornot':
            t = self.new('~%s & %s' % (subs[0], v), (~plan[2] & VARS[k]) & FULL)
            return self.new('~%s' % t, f)
        if kind == 'mux0':
            t = self.new('%s & %s' % (v, subs[1]), VARS[k] & plan[3])
            return self.new('%s ^ %s' % (subs[0], t), f)
        if kind == 'mux1':
            t = self.new('~%s & %s' % (v, subs[1]), (~VARS[k] & FULL) & plan[3])
            return self.new('%s ^ %s' % (subs[0], t), f)
        if kind == 'mux':
            t0 = self.new('~%s & %s' % (v, subs[0]), (~VARS[k] & FULL) & plan[2])
            t1 = self.new('%s & %s' % (v, subs[1]), VARS[k] & plan[3])
            return self.new('%s | %s' % (t0, t1), f)
        raise Exception(kind)

def outputs(box):
    outs = []
    for t in range(4):
        f = 0
        for v in range(64):
            row = ((v >> 4) & 2) | (v & 1); col = (v >> 1) & 15
            if (nums[box * 64 + row * 16 + col] >> (3 - t)) & 1: f |= 1 << v
        outs.append(f)
    return outs

def gen(box):
    outs = outputs(box)
    best = None
    for order in itertools.permutations(range(4)):
        b = Builder()
        names = {}
        for t in order:
            cost = b.costs()
            names[t] = b.build(outs[t], cost)
        if best is None or b.count < best[0]:
            best = (b.count, b, names)
    return best

total = 0
out = []
for box in range(8):
    count, b, names = gen(box)
    total += count
    # verify
    env = {('a%d' % (k + 1)): VARS[k] for k in range(6)}
    for line in b.lines:
        mm = re.match(r'    V (\w+) = (.*);', line)
        e = mm.group(2)
        val = eval(re.sub(r'~(\w+)', r'(FULL ^ \1)', e), {'FULL': FULL}, env)
        env[mm.group(1)] = val & FULL
    for t in range(4):
        assert env[names[t]] == outputs(box)[t], (box, t)
    out.append((count, b, names))
    print('box', box + 1, count, file=sys.stderr)
print('total', total, file=sys.stderr)

# Usage: python3 des_sbox_circuits.py des_sbox_circuits.h
with open(sys.argv[1], 'w') as fh:
    fh.write('#pragma once\n\n'
             '// The eight S-boxes as gate networks over bit planes, made by\n'
             '// des_sbox_circuits.py from the S-box tables; each output is XORed into its\n'
             '// target. V is a 64-bit word or a vector of them.\n'
             'namespace engine::des_bitslice {\nnamespace {\n\n')
    for box, (count, b, names) in enumerate(out):
        fh.write('// %d gates.\n' % count)
        fh.write('template<typename V>\ninline void s%d(V a1, V a2, V a3, V a4, V a5, V a6, V& o1, V& o2, V& o3, V& o4)\n{\n' % (box + 1))
        fh.write('\n'.join(b.lines) + '\n')
        for t in range(4):
            fh.write('    o%d ^= %s;\n' % (t + 1, names[t]))
        fh.write('}\n' if box == 7 else '}\n\n')
    fh.write('\n}\n}\n')
