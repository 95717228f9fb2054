// --help and --version are answered before anything starts; an option's
// value that looks like one of them is still that option's value.
#include "core/config/command_line.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(InformationText, HelpAndVersionAnywhereButNotAsAnOptionsValue)
{
    enum class Answer { None, Help, Version };
    struct Case {
        QStringList args;
        Answer answer;
    };
    const Case cases[] = {
        {{}, Answer::None},
        {{"TAIWAN", "IP:127.0.0.1:18543"}, Answer::None},
        {{"--help"}, Answer::Help},
        {{"-h"}, Answer::Help},
        {{"TAIWAN", "--version"}, Answer::Version},
        {{"-v", "--help"}, Answer::Version},   // the first one asked for
        {{"--account", "-h"}, Answer::None},   // an account named "-h"
        {{"--screenshot", "--version"}, Answer::None},
        {{"--quit-after", "-v", "--help"}, Answer::Help},
        {{"--day-chart", "-h"}, Answer::None},   // a code named "-h"
        {{"--tick-chart", "-v"}, Answer::None},
        {{"--minute-chart", "-h"}, Answer::None},
        {{"--minute-period", "-v"}, Answer::None},
        {{"--HELP", "help", "-help"}, Answer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto text = informationText(c.args, QStringLiteral("9.87"));
        switch (c.answer) {
        case Answer::None:
            EXPECT_FALSE(text.has_value());
            break;
        case Answer::Help:
            ASSERT_TRUE(text.has_value());
            EXPECT_TRUE(text->startsWith("Usage: qdx-terminal"));
            break;
        case Answer::Version:
            EXPECT_EQ(text, std::optional<QString>("qdx-terminal 9.87\n"));
            break;
        }
    }
}
