/*
 * Holds the queue of fault rules and the record of received requests, and can cut the TCP
 * connection of a running exchange. A rule comes in through FromJson, waits in FaultInjector and
 * is used up by Take. A request is entered by Record, which returns the number that SetOutcome
 * later needs to fill in its status. FaultInjector and RequestLog each guard their list with their
 * own mutex, so both can be called from several server threads.
 */
#include "faults.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace backend {

// Fields at their default are left out, apart from path and times. For a rule in the queue, times
// is the number of applications still to go.
nlohmann::json FaultRule::ToJson() const
{
    nlohmann::json json = {{"path", path}, {"times", times}};
    if (!method.empty()) {
        json["method"] = method;
    }
    if (status != 0) {
        json["status"] = status;
    }
    if (code) {
        json["code"] = *code;
    }
    if (body) {
        json["body"] = *body;
    }
    if (drop) {
        json["drop"] = true;
    }
    if (dropAfter) {
        json["dropAfter"] = true;
    }
    if (emptyBody) {
        json["emptyBody"] = true;
    }
    if (hugeBody > 0) {
        json["hugeBody"] = hugeBody;
    }
    if (delayMs != 0) {
        json["delayMs"] = delayMs;
    }
    return json;
}

FaultRule FaultRule::FromJson(const nlohmann::json& json)
{
    if (!json.is_object()) {
        throw std::invalid_argument("a fault rule is a JSON object");
    }
    FaultRule rule;
    try {
        rule.path = json.value("path", std::string());
        rule.method = json.value("method", std::string());
        rule.status = json.value("status", 0);
        if (json.contains("code")) {
            rule.code = json.at("code").get<int>();
        }
        if (json.contains("body")) {
            const auto& body = json.at("body");
            // A string is taken as the raw body, which allows answers that are not JSON; other
            // values are written out as JSON text.
            rule.body = body.is_string() ? body.get<std::string>() : body.dump();
        }
        rule.drop = json.value("drop", false);
        rule.dropAfter = json.value("dropAfter", false);
        rule.emptyBody = json.value("emptyBody", false);
        rule.hugeBody = json.value("hugeBody", std::int64_t{0});
        rule.delayMs = json.value("delayMs", 0);
        rule.times = json.value("times", 1);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument(std::string("bad fault rule: ") + e.what());
    }
    // Take compares the method exactly, so "post" has to become "POST" here to match a request.
    for (auto& c : rule.method) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (rule.status != 0 && (rule.status < 100 || rule.status > 599)) {
        throw std::invalid_argument("status must be an HTTP status");
    }
    if (rule.delayMs < 0 || rule.delayMs > 60000) {
        throw std::invalid_argument("delayMs must be between 0 and 60000");
    }
    // The literal is 64 bits wide because 4 << 30 is 4294967296, which does not fit a 32-bit int.
    if (rule.hugeBody < 0 || rule.hugeBody > (std::int64_t{4} << 30)) {
        throw std::invalid_argument("hugeBody must be between 0 and 4 GiB");
    }
    // Take counts down only positive values, so a rule with 0 would behave like a negative one and
    // apply without end.
    if (rule.times == 0) {
        throw std::invalid_argument("times must not be 0");
    }
    if (!rule.ReplacesAnswer() && rule.delayMs == 0) {
        throw std::invalid_argument(
            "the rule does nothing: give status, code, body, drop, dropAfter, emptyBody, hugeBody or "
            "delayMs");
    }
    return rule;
}

void FaultInjector::Add(FaultRule rule)
{
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

// Rules are tried in the order they were added, and the first match wins, so a broad rule added
// early hides a narrow one behind it. The path test is a prefix test: "/dice" matches
// "/dice/start", and an empty path matches everything. The caller gets a copy made before the
// count goes down, since the last application erases the rule: with times 2, the second match
// removes it.
std::optional<FaultRule> FaultInjector::Take(const std::string& method, const std::string& path)
{
    std::lock_guard lock(mutex_);
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        if (!it->method.empty() && it->method != method) {
            continue;
        }
        if (path.compare(0, it->path.size(), it->path) != 0) {
            continue;
        }
        FaultRule applied = *it;
        if (it->times > 0 && --it->times == 0) {
            rules_.erase(it);
        }
        return applied;
    }
    return std::nullopt;
}

nlohmann::json FaultInjector::List() const
{
    std::lock_guard lock(mutex_);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& rule : rules_) {
        list.push_back(rule.ToJson());
    }
    return list;
}

void FaultInjector::Clear()
{
    std::lock_guard lock(mutex_);
    rules_.clear();
}

std::int64_t RequestLog::Record(RecordedRequest request)
{
    std::lock_guard lock(mutex_);
    request.seq = nextSeq_++;
    request.settled = false;
    entries_.push_back(std::move(request));
    return entries_.back().seq;
}

// Searches from the back, because a request being answered is usually among the newest. A second
// outcome for the same number overwrites the first but is counted once, which keeps settled_ equal
// to the number of settled entries. With a capacity of 2 and entries 1 open, 2, 3 and 4 settled,
// the clean-up passes over 1 and erases 2.
void RequestLog::SetOutcome(std::int64_t seq, int status, const std::string& fault)
{
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->seq == seq) {
            it->status = status;
            it->fault = fault;
            if (!it->settled) {
                it->settled = true;
                ++settled_;
            }
            break;
        }
    }
    // The oldest settled requests make room; the front is almost always one of them.
    for (auto it = entries_.begin(); settled_ > capacity_ && it != entries_.end();) {
        if (it->settled) {
            it = entries_.erase(it);
            --settled_;
        } else {
            ++it;
        }
    }
}

nlohmann::json RequestLog::List() const
{
    std::lock_guard lock(mutex_);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : entries_) {
        nlohmann::json item = {{"seq", entry.seq},
                               {"method", entry.method},
                               {"path", entry.path},
                               {"headers", entry.headerKeys},
                               {"bodyKeys", entry.bodyKeys},
                               {"status", entry.status}};
        if (!entry.fault.empty()) {
            item["fault"] = entry.fault;
        }
        list.push_back(std::move(item));
    }
    return list;
}

// The numbering goes on after a clear. An outcome that arrives late for a forgotten request then
// finds no entry, where a restarted count could make it land on a new one.
void RequestLog::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    settled_ = 0;
}

namespace {

// Compares addresses as text, so host must have the form inet_ntop writes. A socket that is
// neither IPv4 nor IPv6 does not match.
bool SameEndpoint(const sockaddr_storage& address, const std::string& host, int port)
{
    char text[INET6_ADDRSTRLEN] = {};
    int actualPort = -1;
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        actualPort = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
        actualPort = ntohs(v6->sin6_port);
    } else {
        return false;
    }
    return actualPort == port && host == text;
}

int PortOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return -1;
}

} // namespace

// Finds the socket by going through the process's open descriptors in /proc, which ties this to
// Linux. Listening sockets drop out because getpeername fails on them. Both ends are compared: if
// the client runs in the same process, its own socket has the two ports the other way round and is
// passed over. Returns false when no socket matches or the directory cannot be opened.
bool DropConnection(const std::string& remoteAddr, int remotePort, int localPort)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        auto [ptr, parseError] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (parseError != std::errc() || ptr != name.data() + name.size()) {
            continue;
        }
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
            continue;
        }
        sockaddr_storage peer {};
        socklen_t peerLength = sizeof(peer);
        sockaddr_storage local {};
        socklen_t localLength = sizeof(local);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) {
            continue;
        }
        if (PortOf(local) == localPort && SameEndpoint(peer, remoteAddr, remotePort)) {
            // Shuts the connection down without closing the descriptor. Its owner still closes it;
            // closing it here could free the number for another socket, which the owner would then
            // close by mistake.
            shutdown(fd, SHUT_RDWR);
            return true;
        }
    }
    return false;
}

} // namespace backend
