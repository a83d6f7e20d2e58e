'use strict';
// The add and multiply workloads of bench_hugefloat, run with break_infinity.js: prints its
// operations per second, and with --ours FILE (bench_hugefloat's JSON output) our rate over its.

const fs = require('fs');

const breakInfinity = require('break_infinity.js');
const Decimal = breakInfinity.default || breakInfinity;

const kPairs = 4096;
const kWarmUpSeconds = 0.5;
const kMeasureSeconds = 2.0;

// The 32-bit linear congruential generator of bench_hugefloat.cpp.
function makeRng(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state;
  };
  return { next, unit: () => next() / 4294967296 };
}

function makeWorkload(seed, powers, lowest) {
  const rng = makeRng(seed);
  const a = [];
  const b = [];
  for (let i = 0; i < kPairs; ++i) {
    for (const side of [a, b]) {
      let mantissa = 1 + 9 * rng.unit();
      const power = (rng.next() % powers) + lowest;
      if ((rng.next() & 7) === 0) mantissa = -mantissa;
      side.push(Decimal.fromMantissaExponent(mantissa, power));
    }
  }
  return { a, b };
}

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// Operations per second of op over every pair, after a warm-up for the JIT.
function measure(work, op) {
  const { a, b } = work;
  let sink = 0;
  const round = () => {
    for (let i = 0; i < kPairs; ++i) sink += op(a[i], b[i]).mantissa;
  };
  const warmUp = process.hrtime.bigint();
  while (seconds(warmUp) < kWarmUpSeconds) round();
  const start = process.hrtime.bigint();
  let rounds = 0;
  let elapsed = 0;
  do {
    round();
    ++rounds;
    elapsed = seconds(start);
  } while (elapsed < kMeasureSeconds);
  if (Number.isNaN(sink)) console.error('(sink is NaN)');
  return (rounds * kPairs) / elapsed;
}

function oursRates(file) {
  const report = JSON.parse(fs.readFileSync(file, 'utf8'));
  const rates = {};
  for (const run of report.benchmarks || []) {
    if (run.run_type === 'iteration' && !(run.name in rates)) rates[run.name] = run.items_per_second;
  }
  return rates;
}

function format(rate) {
  return `${(rate / 1e6).toFixed(2)}M ops/s`;
}

function main() {
  const oursIndex = process.argv.indexOf('--ours');
  const ours = oursIndex > 0 ? oursRates(process.argv[oursIndex + 1]) : null;

  const rates = {
    add: measure(makeWorkload(12345, 21, 0), (x, y) => x.add(y)),
    multiply: measure(makeWorkload(67890, 101, -50), (x, y) => x.mul(y)),
  };
  console.log(`break_infinity.js ${require('break_infinity.js/package.json').version} under Node ${process.version}`);
  for (const [name, rate] of Object.entries(rates)) console.log(`break_infinity.js ${name}: ${format(rate)}`);
  if (!ours) return;

  const rows = [
    ['add', 'BM_AddOperator', 'a + b'],
    ['add', 'BM_Add', 'a.Add(b)'],
    ['multiply', 'BM_MultiplyOperator', 'a * b'],
    ['multiply', 'BM_Multiply', 'a.Multiply(b)'],
  ];
  let allMet = true;
  for (const [name, bench, form] of rows) {
    if (!(bench in ours)) continue;
    const ratio = ours[bench] / rates[name];
    const met = ratio >= 5;
    allMet = allMet && met;
    console.log(`HugeFloat ${form}: ${format(ours[bench])} = ${ratio.toFixed(1)}x break_infinity.js ${name} (goal 5x) ${met ? 'ok' : 'BELOW GOAL'}`);
  }
  process.exitCode = allMet ? 0 : 2;
}

main();
