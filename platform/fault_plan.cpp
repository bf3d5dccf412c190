// The fault plan of the fault build, read, counted and logged as both systems' fault file
// calls use it (platform/fault_plan.h, platform/fault_plan_rules.h). Nothing here calls the
// operating system: the environment and the log file go through the C library.
//
// A test double outside the program's library: its state is the process's own.
#include "platform/fault_plan.h"
#include "platform/fault_plan_rules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct PlanEntry {
    std::string call;  // a call's name, or "*"
    long use = 1;
    bool onwards = false;
    std::string action;
};

// A call's count of uses under the plan, and whether an entry of the plan can name it.
struct CallUses {
    const char* name;
    long count = 0;
    enum { unknown, planned, unplanned } named = unknown;  // looked up at the call's first use under a plan
};

struct PlanState {
    std::mutex mutex;
    bool loaded = false;
    std::vector<PlanEntry> plan;
    bool no_sync = false;
    bool no_log = false;
    bool memory = false;  // relative names are served from the folder kept in memory
    bool may_cut = false;  // an entry of the plan cuts the power: what a cut undoes is recorded
    // Per call name, in the order first used: a new plan counts from 0 again, and keeps the
    // names, so that a call is found by its literal's address from its first use under it.
    std::vector<CallUses> uses;
    long all_uses = 0;
    // The calls made, as one text and where each line ends in it: buffers whose room outlives
    // a plan, so that logging a call takes no allocation once a run as long has been logged.
    std::string log;
    std::vector<std::size_t> log_ends;
    std::FILE* log_file = nullptr;
    std::map<std::string, void (*)(const char*)> actions;
};

PlanState& state()
{
    static PlanState kept;
    return kept;
}

// The ways out of a run that no file call has, for the tests that the terminal is put back
// on each: an exception of a standard type, of another type, abort and std::terminate.
struct PlannedThrow {};  // of no standard type, as a library's own exception may be

[[noreturn]] void throw_bad_alloc(const char*)
{
    throw std::bad_alloc();
}

[[noreturn]] void throw_error(const char* call)
{
    throw std::runtime_error(std::string("a planned failure at ") + call);
}

[[noreturn]] void throw_other(const char*)
{
    throw PlannedThrow{};
}

[[noreturn]] void call_abort(const char*)
{
    std::abort();
}

[[noreturn]] void call_terminate(const char*)
{
    std::terminate();
}

const std::pair<const char*, void (*)(const char*)> WAYS_OUT[] = {
    {"throw_bad_alloc", throw_bad_alloc}, {"throw_error", throw_error}, {"throw_other", throw_other},
    {"abort", call_abort},                {"terminate", call_terminate},
};

// The action of that name: one given to add_fault_action, or a way out; nullptr for none.
void (*action_named(const PlanState& s, const std::string& name))(const char*)
{
    if (auto given = s.actions.find(name); given != s.actions.end())
        return given->second;
    for (const auto& [text, act] : WAYS_OUT)
        if (name == text)
            return act;
    return nullptr;
}

bool parse_plan(const std::string& text, PlanState& into, std::string& error)
{
    into.plan.clear();
    into.no_sync = false;
    into.no_log = false;
    into.memory = false;
    into.may_cut = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        if (item == "nosync") {
            into.no_sync = true;
            continue;
        }
        if (item == "nolog") {
            into.no_log = true;
            continue;
        }
        if (item == "memory") {
            into.memory = true;
            continue;
        }
        std::size_t equals = item.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == item.size()) {
            error = "not CALL[:K[+]]=ACTION: " + item;
            return false;
        }
        PlanEntry entry;
        entry.action = item.substr(equals + 1);
        std::string call = item.substr(0, equals);
        std::size_t colon = call.find(':');
        if (colon != std::string::npos) {
            std::string use = call.substr(colon + 1);
            call.resize(colon);
            if (!use.empty() && use.back() == '+') {
                entry.onwards = true;
                use.pop_back();
            }
            char* rest = nullptr;
            entry.use = std::strtol(use.c_str(), &rest, 10);
            if (use.empty() || *rest != '\0' || entry.use < 1) {
                error = "not a use from 1 on: " + item;
                return false;
            }
        }
        entry.call = call;
        into.may_cut = into.may_cut || entry.action == "stop";
        if (planned_error_named(entry.action) == 0 && entry.action != "stop" && entry.action != "stall" &&
            action_named(into, entry.action) == nullptr) {
            error = "no such action: " + entry.action;
            return false;
        }
        into.plan.push_back(entry);
    }
    return true;
}

// The plan of the environment, read once, at the first call.
void load_from_environment(PlanState& s)
{
    if (s.loaded)
        return;
    s.loaded = true;
    if (const char* log = std::getenv("ROSTER_FAULT_LOG"))
        s.log_file = std::fopen(log, "a");
    const char* plan = std::getenv("ROSTER_FAULTS");
    std::string error;
    if (plan != nullptr && !parse_plan(plan, s, error)) {
        std::fputs(("ROSTER_FAULTS: " + error + "\n").c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
}

}  // namespace

bool set_fault_plan(const std::string& plan, std::string& error)
{
    PlanState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    s.loaded = true;
    for (CallUses& call : s.uses)
        call = {call.name};
    s.all_uses = 0;
    s.log.clear();
    s.log_ends.clear();
    forget_unsynced_changes();
    return parse_plan(plan, s, error);
}

void add_fault_action(const std::string& name, void (*act)(const char* call))
{
    PlanState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    s.actions[name] = act;
}

std::vector<std::string> fault_call_log()
{
    PlanState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end : s.log_ends) {
        lines.push_back(s.log.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool planned_cut()
{
    PlanState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    load_from_environment(s);
    return s.may_cut;
}

// This call's count of uses: a short list, looked up by name without making a string. The
// names are the file calls' literals, so the same pointer comes back at each use: it is looked
// for first, and the texts compared only for a name not yet met under that pointer.
static CallUses& uses_of(PlanState& s, const char* call)
{
    for (CallUses& uses : s.uses)
        if (uses.name == call)
            return uses;
    for (CallUses& uses : s.uses)
        if (std::strcmp(uses.name, call) == 0)
            return uses;
    return s.uses.emplace_back(CallUses{call});
}

bool planned_memory()
{
    PlanState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    load_from_environment(s);
    return s.memory;
}

bool planned_no_sync()
{
    PlanState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    load_from_environment(s);
    return s.no_sync;
}

// Keeps the call's line, "CALL PATH" or "CALL", for fault_call_log and writes it to the log file.
static void log_call(PlanState& s, const char* call, std::string_view path)
{
    std::size_t line_start = s.log.size();
    s.log.append(call);
    if (!path.empty())
        s.log.append(" ").append(path);
    s.log_ends.push_back(s.log.size());
    if (s.log_file != nullptr) {
        std::fwrite(s.log.data() + line_start, 1, s.log.size() - line_start, s.log_file);
        std::fputc('\n', s.log_file);
        std::fflush(s.log_file);
    }
}

PlannedFault planned_fault(const char* call, std::string_view path)
{
    PlanState& s = state();
    std::unique_lock<std::mutex> held(s.mutex);
    load_from_environment(s);
    CallUses& uses = uses_of(s, call);
    long use = ++uses.count;
    long any_use = ++s.all_uses;
    if (!s.no_log)
        log_call(s, call, path);
    if (uses.named == CallUses::unknown) {
        uses.named = CallUses::unplanned;
        for (const PlanEntry& entry : s.plan)
            if (entry.call == "*" || entry.call == call)
                uses.named = CallUses::planned;
    }
    if (uses.named == CallUses::unplanned)
        return {PlannedFault::none, 0, s.memory};
    for (const PlanEntry& entry : s.plan) {
        bool any = entry.call == "*";
        if (!any && entry.call != call)
            continue;
        long counted = any ? any_use : use;
        if (counted != entry.use && !(entry.onwards && counted > entry.use))
            continue;
        if (int code = planned_error_named(entry.action))
            return {PlannedFault::error, code, s.memory};
        if (entry.action == "stop")
            return {PlannedFault::stop, 0, s.memory};
        if (entry.action == "stall")
            return {PlannedFault::stall, 0, s.memory};
        void (*act)(const char*) = action_named(s, entry.action);
        const bool memory = s.memory;
        held.unlock();
        act(call);
        return {PlannedFault::none, 0, memory};
    }
    return {PlannedFault::none, 0, s.memory};
}
