// Speed of the hot math paths: matrix products, transforming point arrays, quaternion slerp.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/math/math3d.h"

namespace {

using namespace Platform;

void BM_MatrixMultiply(benchmark::State& state)
{
    Matrix a = MatrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f) * MatrixTranslation(1, 2, 3);
    const Matrix b = MatrixPerspectiveFovLH(1.0f, 1.333f, 1.0f, 1000.0f);
    for (auto _ : state) {
        // Handing the operand over as modifiable makes the compiler assume it changed, so the
        // product can't be computed once and moved out of the loop.
        benchmark::DoNotOptimize(a);
        Matrix r = MatrixMultiply(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixMultiply);

void BM_TransformCoord10000(benchmark::State& state)
{
    constexpr int kPoints = 10000;
    std::vector<Vector3> in(kPoints), out(kPoints);
    // The remainders vary x and y while z grows with the index: point 100 is (3, 9, 100).
    for (int i = 0; i < kPoints; ++i)
        in[i] = {static_cast<float>(i % 97), static_cast<float>(i % 13), static_cast<float>(i)};
    const Matrix m =
        MatrixLookAtLH({0, 10, -20}, {0, 0, 0}, {0, 1, 0}) * MatrixPerspectiveFovLH(1.0f, 1.333f, 1.0f, 1000.0f);
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            out[i] = Vec3TransformCoord(in[i], m);
        benchmark::DoNotOptimize(out.data());
        // Forces the stores into the output array to count as visible, so no pass can be dropped
        // because the next one overwrites it.
        benchmark::ClobberMemory();
    }
    // Counts points rather than passes, so the reported rate is points per second.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformCoord10000);

void BM_TransformNormal10000(benchmark::State& state)
{
    constexpr int kPoints = 10000;
    std::vector<Vector3> in(kPoints), out(kPoints);
    // The constant y of 1 keeps every vector non-zero; entry 12 is (5, 1, 2).
    for (int i = 0; i < kPoints; ++i)
        in[i] = {static_cast<float>(i % 7), 1.0f, static_cast<float>(i % 5)};
    const Matrix m = MatrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f);
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            out[i] = Vec3TransformNormal(in[i], m);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformNormal10000);

void BM_QuaternionSlerp(benchmark::State& state)
{
    Quaternion a = QuaternionRotationYawPitchRoll(0.1f, 0.2f, 0.3f);
    const Quaternion b = QuaternionRotationYawPitchRoll(1.5f, -0.4f, 0.9f);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        Quaternion r = QuaternionSlerp(a, b, t);
        benchmark::DoNotOptimize(r);
        // The weight climbs from 0 by 0.001 and restarts after reaching 1, about a thousand steps
        // a round. The test comes before the addition, so the last value may pass 1 by less than
        // one step.
        t = t < 1.0f ? t + 0.001f : 0.0f;
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_MatrixInverse(benchmark::State& state)
{
    // The scaling gives the product a determinant of 2 * 3 * 4 = 24, so an inverse exists and the
    // full computation is timed.
    Matrix m = MatrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f) * MatrixScaling(2, 3, 4) * MatrixTranslation(1, 2, 3);
    Matrix out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        // Both the returned value and the output matrix are kept alive, so neither half of the
        // work can be removed.
        benchmark::DoNotOptimize(MatrixInverse(m, out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_MatrixInverse);

} // namespace
