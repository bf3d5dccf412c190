// Menu entry 6: the five best averages are the candidates; up to 40 ballots by student
// number; then each candidate's votes, in candidate order.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "console/text_line.h"
#include "operations/operations.h"

namespace {

constexpr int CANDIDATE_COUNT = 5;
constexpr int MAX_BALLOTS = 40;

struct Candidate {
    // Holds a name that fills all NAME_SIZE bytes without a zero byte, plus the zero byte added
    // when it is copied.
    char name[NAME_SIZE + 2];
    std::int32_t number;
    std::int32_t votes;
};

using Candidates = Candidate[CANDIDATE_COUNT];

// Takes slots 0 to 4 as they stand, so the roster must already be sorted and hold at least five
// records. Votes start at 0 here, before the first ballot.
void nominate_best_five(Session& session, Candidates& candidates)
{
    for (int i = 0; i < CANDIDATE_COUNT; ++i) {
        const StudentRecord& record = session.roster.records[i];
        std::size_t length = field_length(record.name);  // a damaged name stops at its field's end
        std::memcpy(candidates[i].name, record.name, length);
        candidates[i].name[length] = '\0';
        candidates[i].number = record.number;
        candidates[i].votes = 0;
    }
}

// What every ballot shows, the candidates one a line and the question, in the console's form:
// the candidates do not change while the ballots are taken, so it is laid out once.
std::string ballot_screen(const Session& session, const Candidates& candidates)
{
    std::string list = "候选人如下：\n";
    for (const Candidate& candidate : candidates) {
        TextLine line;  // "姓名：%s,学号：%d\n"
        put_text(line, "姓名：");
        put_user_text(session, line, candidate.name);
        put_text(line, ",学号：");
        put_number(line, candidate.number);
        put_text(line, "\n");
        list += text_of(line);
    }
    list += "请根据上列的学生的学号输入选择你最想选的人,(输入其他数字弃权)\n";
    return console_form(session, list);
}

Flow take_ballot(Session& session, Candidates& candidates, std::string_view screen)
{
    print_console_form(session, screen);
    std::int32_t ballot = 0;
    Scan scan = read_number(session, ballot);
    if (scan == Scan::ended)
        return Flow::input_ended;
    if (scan != Scan::ok)
        return Flow::go_on;  // no number is an abstention
    for (Candidate& candidate : candidates)
        if (candidate.number == ballot)
            ++candidate.votes;
    return Flow::go_on;
}

}  // namespace

Flow elect_cadres(Session& session, const char* data_file_name)
{
    if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
        return flow;
    if (session.roster.count < CANDIDATE_COUNT) {
        print_text(session, "候选人少于5人时，结束运行");
        return Flow::go_on;
    }
    bool saved = true;
    if (Flow flow = sort_by_average(session, data_file_name, saved); flow != Flow::go_on || !saved)
        return flow;
    Candidates candidates;
    nominate_best_five(session, candidates);
    const std::string screen = ballot_screen(session, candidates);
    for (int ballots = 0; ballots < MAX_BALLOTS; ++ballots) {
        if (take_ballot(session, candidates, screen) == Flow::input_ended)
            return Flow::input_ended;
        if (!ask_continue(session))
            break;
    }
    print_text(session, "投票结果如下:\n");
    for (const Candidate& candidate : candidates) {
        TextLine line;  // "%5s:%d\n"
        put_user_text(session, line, candidate.name, 5, Align::right);
        put_text(line, ":");
        put_number(line, candidate.votes);
        put_text(line, "\n");
        print_line(session, line);
    }
    pause_console(session);
    return Flow::go_on;
}
