#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

class NetworkRequest;

// How a call that is not idempotent (it pays, orders or claims, and the server does not dedupe a
// re-send) tells, after its answer was lost, whether the server acted on it: it reads the state the
// call changes and looks for the change there. Recovery asks for this before it sends such a call
// again, so a lost answer never pays twice.
class EffectProof {
public:
    // What the read showed.
    struct Finding {
        enum class Change { Absent, Present, Unknown };
        Change change = Change::Unknown;
        // When the change is present: the answer the call would have had, made from the state found,
        // which the call's own callbacks then take as its answer.
        std::string answer;

        static Finding Absent() { return {Change::Absent, {}}; }
        static Finding Present(std::string answer) { return {Change::Present, std::move(answer)}; }
        static Finding Unknown() { return {}; }
    };
    using Done = std::function<void(Finding)>;

    virtual ~EffectProof() = default;
    // Called just before every send of the call: what the change is measured against.
    virtual void NoteBefore() {}
    // Sends the state read (a call of its own, with the usual error path) and tells `done` what it
    // found once it is answered; false when the read cannot be sent at all.
    virtual bool Read(Done done) = 0;
};
