// The web layer's share of a frame: the pump runs every frame whether or not anything
// arrived, and a banner is decoded on the worker while frames go on.
#include <benchmark/benchmark.h>

#include "platform/render/image_decode.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_queue.h"

namespace {

void BM_PumpWithNothingArrived(benchmark::State& state) {
    bv::WebRequestQueue queue;
    // One request brings the worker up, as in a running game.
    auto warmUp = bv::WebRequest::Get("ftp://not.served/");
    warmUp->Send(queue);
    while (!warmUp->IsDone()) {
        queue.WaitForAnswers(1, std::chrono::milliseconds(100));
        queue.Pump();
    }
    for (auto _ : state) benchmark::DoNotOptimize(queue.Pump());
}
BENCHMARK(BM_PumpWithNothingArrived);

void BM_DecodeBannerPng(benchmark::State& state) {
    bv::Bitmap banner;
    banner.width = 512;
    banner.height = 128;
    for (int i = 0; i < banner.width * banner.height; ++i) {
        banner.pixels.insert(banner.pixels.end(),
                             {uint8_t(i), uint8_t(i >> 3), uint8_t(i >> 6), uint8_t(255)});
    }
    const std::vector<uint8_t> png = bv::EncodePngBytes(banner);
    bv::Bitmap out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bv::DecodeImage(png, out));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodeBannerPng);

}  // namespace
