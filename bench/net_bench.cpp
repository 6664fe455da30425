// The request layer against the local backend, run in-process on the loopback address: the cost of
// turning a game-data reply into its record beside a raw parse of the same text, and how many frames
// a request's answer takes to reach its caller.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "backend_server.h"
#include "bench/alloc_counter.h"
#include "client_token.h"
#include "engine/core/app.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/json_text.h"
#include "engine/net/curl_http_transport.h"
#include "game/net/requests/account_requests.h"

namespace {

constexpr const char* kPassPhrase = "VARNELSLOCAL2026";

// The backend on a free loopback port, served from a thread, with one registered player.
class LocalBackend {
public:
    LocalBackend() {
        backend::ServerOptions options;
        options.port = 0;
        options.logRequests = false;
        options.dataDir = std::string(VARNELS_SOURCE_DIR) + "/data";
        options.game.passPhrase = kPassPhrase;
        options.game.seed = 7;
        server_ = std::make_unique<backend::BackendServer>(options);
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Listen(); });
        base_ = "http://127.0.0.1:" + std::to_string(port_);
        auto registered = nlohmann::json::parse(Post("/v1/register", {{"clientToken", ClientToken()}}));
        uid_ = registered.value("uid", "");
        auto authed =
            nlohmann::json::parse(Post("/v1/auth", {{"uid", uid_}, {"clientToken", ClientToken()}}));
        token_ = authed.value("token", "");
    }
    ~LocalBackend() {
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string GameDataUrl() const { return base_ + "/v6/gamedata/" + uid_; }
    engine::HttpHeaders Headers() const {
        return {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token_}};
    }
    // One blocking exchange of its own, outside the client: what the server alone takes.
    std::string Get(const std::string& url) const { return Exchange(url, nullptr); }

private:
    static std::string ClientToken() { return backend::MakeClientToken(kPassPhrase); }
    std::string Post(const std::string& path, const nlohmann::json& body) const {
        std::string text = body.dump();
        return Exchange(base_ + path, &text);
    }
    std::string Exchange(const std::string& url, const std::string* body) const {
        std::string reply;
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        for (auto& [key, value] : Headers())
            headers = curl_slist_append(headers, (key + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (body) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body->c_str());
        curl_easy_setopt(
            easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
                static_cast<std::string*>(out)->append(data, size * count);
                return size * count;
            });
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
        curl_easy_perform(easy);
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        return reply;
    }

    std::unique_ptr<backend::BackendServer> server_;
    std::thread thread_;
    int port_ = -1;
    std::string base_;
    std::string uid_;
    std::string token_;
};

LocalBackend& Backend() {
    static LocalBackend backend;
    return backend;
}

// The backend's game-data reply, its world list repeated until the text is the size of a
// production reply with a full world catalogue (about 36 KB).
const std::string& GameDataReply() {
    static const std::string text = [] {
        auto reply = nlohmann::json::parse(Backend().Get(Backend().GameDataUrl()));
        auto worlds = reply["worldGameDataList"];
        for (size_t i = 0; reply.dump().size() < 36 * 1024 && !worlds.empty(); ++i)
            reply["worldGameDataList"].push_back(worlds[i % worlds.size()]);
        return reply.dump();
    }();
    return text;
}

void CountAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(GameDataReply().size());
}

// The yardstick: the reply text parsed, nothing more.
void BM_ReplyRawParse(benchmark::State& state) {
    const auto& text = GameDataReply();
    size_t before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
    CountAllocations(state, before);
}
BENCHMARK(BM_ReplyRawParse)->Unit(benchmark::kMicrosecond);

// The client's path: the answer handed to the request, the success rule, the reply record.
void BM_ReplyClientPath(benchmark::State& state) {
    auto request = NetworkRequest::Create<GameDataRequest>();
    size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::HttpResponse answer;
        answer.status = 200;
        answer.body = GameDataReply();  // what the transport hands over (it moves, never copies)
        size_t before = g_allocations.load();
        state.ResumeTiming();
        request->ReceiveResponse(std::move(answer));
        bool failed = request->IsError();
        auto record = request->ReadResponse<GameDataRequest::ResponseHelper>();
        benchmark::DoNotOptimize(failed);
        benchmark::DoNotOptimize(record);
        request->ReleaseResponse();
        state.PauseTiming();
        allocations += g_allocations.load() - before;
        record.reset();
        state.ResumeTiming();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(GameDataReply().size());
}
BENCHMARK(BM_ReplyClientPath)->Unit(benchmark::kMicrosecond);

// The three interleaved in each iteration, so a busy machine slows them alike; the ratios are the
// goal's measure (the client's path at most 1.5 times the raw parse).
void BM_ReplyPathOverRawParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto request = NetworkRequest::Create<GameDataRequest>();
    const auto& text = GameDataReply();
    Clock::duration raw{}, read{}, path{}, twice{};
    for (auto _ : state) {
        engine::HttpResponse answer;
        answer.status = 200;
        answer.body = text;
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine::ParseJson(text));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(engine::ReadRecord<GameDataRequest::ResponseHelper>(text));
        auto t2 = Clock::now();
        request->ReceiveResponse(std::move(answer));
        bool failed = request->IsError();
        benchmark::DoNotOptimize(failed);
        benchmark::DoNotOptimize(request->ReadResponse<GameDataRequest::ResponseHelper>());
        request->ReleaseResponse();
        auto t3 = Clock::now();
        // What the client did before: the text copied out and parsed for the success rule, then
        // copied and parsed again for the record.
        benchmark::DoNotOptimize(engine::ReadRecord<GameNetworkResponseHelper>(std::string(text)));
        benchmark::DoNotOptimize(engine::ReadRecord<GameDataRequest::ResponseHelper>(std::string(text)));
        auto t4 = Clock::now();
        raw += t1 - t0;
        read += t2 - t1;
        path += t3 - t2;
        twice += t4 - t3;
    }
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["rawUs"] = us(raw);
    state.counters["parseReadUs"] = us(read);
    state.counters["pathUs"] = us(path);
    state.counters["pathOverRaw"] = us(path) / us(raw);
    state.counters["parseReadOverRaw"] = us(read) / us(raw);
    state.counters["parsedTwiceOverRaw"] = us(twice) / us(raw);
}
BENCHMARK(BM_ReplyPathOverRawParse)->Unit(benchmark::kMillisecond);

// Sends the game-data call as the game does, from a component's task, and waits for its answer.
class Caller : public engine::Component {
public:
    uint64_t sentFrame = 0;
    uint64_t answeredFrame = 0;
    bool done = false;

    engine::Coroutine Call(engine::HttpRequest request) {
        sentFrame = engine::Time::FrameCount();
        auto answer = engine::HttpTransport::Current()->Send(std::move(request));
        co_await answer;
        answeredFrame = engine::Time::FrameCount();
        done = answer.Get().status == 200;
    }
};

// Frames paced in real time at 60 a second, as the client runs them. The server answers within
// the frame of the send (serverMs); "frames" is how many frame starts later the caller has it.
void BM_RequestToCallerFrames(benchmark::State& state) {
    auto& backend = Backend();
    auto transport = std::make_shared<engine::CurlHttpTransport>();
    engine::HttpTransport::SetCurrent(transport);
    double frames = 0, clientMs = 0, serverMs = 0;
    int64_t calls = 0;
    {
        engine::App app;
        auto* caller = engine::GameObject::Create("caller")->AddComponent<Caller>();
        const auto frame = std::chrono::microseconds(16667);
        for (auto _ : state) {
            auto serverStart = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(backend.Get(backend.GameDataUrl()));
            serverMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - serverStart)
                    .count();

            app.RunFrame(1.0 / 60.0);
            engine::HttpRequest request;
            request.url = backend.GameDataUrl();
            request.headers = backend.Headers();
            caller->done = false;
            auto start = std::chrono::steady_clock::now();
            caller->StartCoroutine(caller->Call(std::move(request)));
            auto next = start + frame;
            for (int i = 0; i < 600 && !caller->done; ++i) {
                std::this_thread::sleep_until(next);
                next += frame;
                app.RunFrame(1.0 / 60.0);
            }
            if (!caller->done) state.SkipWithError("no answer");
            clientMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            frames += static_cast<double>(caller->answeredFrame - caller->sentFrame);
            ++calls;
        }
    }
    engine::HttpTransport::SetCurrent(nullptr);
    state.counters["frames"] = calls ? frames / static_cast<double>(calls) : 0;
    state.counters["clientMs"] = calls ? clientMs / static_cast<double>(calls) : 0;
    state.counters["serverMs"] = calls ? serverMs / static_cast<double>(calls) : 0;
}
BENCHMARK(BM_RequestToCallerFrames)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
