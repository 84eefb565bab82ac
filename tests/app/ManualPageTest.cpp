// The manual page (packaging/orrery.1) kept in step with the program: every option --help
// lists is described there, every option the page describes is one --help lists, the page
// carries the program's version, and groff reads it without a warning.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "tests/support/ProgramHarness.h"

namespace {

const std::string PagePath = std::string(ORRERY_SOURCE_DIR) + "/packaging/orrery.1";

// The page's text with roff's escaped hyphens and font changes taken out.
std::string PlainText(std::string Roff) {
  Roff = std::regex_replace(Roff, std::regex(R"(\\-)"), "-");
  return std::regex_replace(Roff, std::regex(R"(\\f[BIRP])"), "");
}

// The long options a text names ("--name"), each once.
std::set<std::string> LongOptions(const std::string& Text) {
  std::set<std::string> Found;
  const std::regex Option(R"(--[a-z][a-z-]*[a-z])");
  for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Option); It != std::sregex_iterator(); ++It)
    Found.insert(It->str());
  return Found;
}

}  // namespace

TEST(ManualPage, DescribesEveryOptionOfTheUsageAndNoOther) {
  const std::string Roff = ReadTextFile(PagePath);
  ASSERT_FALSE(Roff.empty()) << PagePath;
  const std::set<std::string> Usage = LongOptions(UsageText());
  ASSERT_GE(Usage.size(), 12u) << UsageText();
  // Each option has an entry of its own in OPTIONS: a tagged paragraph whose tag is it.
  std::set<std::string> Described;
  const std::regex Entry(R"(\.TP\n\.B[IR]? (?:-h ", " )?(--[a-z-]+))");
  const std::string Plain = PlainText(Roff);
  for (auto It = std::sregex_iterator(Plain.begin(), Plain.end(), Entry); It != std::sregex_iterator(); ++It)
    Described.insert((*It)[1].str());
  for (const std::string& Option : Usage) EXPECT_TRUE(Described.count(Option)) << Option << " has no entry";
  for (const std::string& Option : Described)
    EXPECT_TRUE(Usage.count(Option)) << Option << " is described but --help does not list it";
}

// The exit statuses a text lists: in --help, the numbers that open the lines under "Exit
// status:"; in the page, the tags of the EXIT STATUS section's paragraphs.
std::set<int> Numbers(const std::string& Text) {
  std::set<int> Found;
  const std::regex Number("[0-9]+");
  for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Number); It != std::sregex_iterator(); ++It)
    Found.insert(std::stoi(It->str()));
  return Found;
}

TEST(ManualPage, ListsTheExitStatusesTheUsageLists) {
  const std::string Usage = UsageText();
  const size_t Start = Usage.find("Exit status:\n");
  ASSERT_NE(Start, std::string::npos) << Usage;
  std::set<int> Listed;
  const std::regex UsageLine(R"(\n  ([0-9]+(?:, [0-9]+)*) )");
  const std::string Tail = Usage.substr(Start);
  for (auto It = std::sregex_iterator(Tail.begin(), Tail.end(), UsageLine); It != std::sregex_iterator(); ++It)
    for (int Status : Numbers((*It)[1].str())) Listed.insert(Status);
  EXPECT_TRUE(Listed.count(0) && Listed.count(1) && Listed.count(2) && Listed.count(3)) << Usage;

  const std::string Plain = PlainText(ReadTextFile(PagePath));
  const size_t Section = Plain.find(".SH EXIT STATUS\n");
  ASSERT_NE(Section, std::string::npos);
  const std::string Body = Plain.substr(Section, Plain.find(".SH ", Section + 1) - Section);
  std::set<int> Described;
  const std::regex Tag(R"(\.TP\n\.BR? ([0-9 ",]+)\n)");
  for (auto It = std::sregex_iterator(Body.begin(), Body.end(), Tag); It != std::sregex_iterator(); ++It)
    for (int Status : Numbers((*It)[1].str())) Described.insert(Status);
  EXPECT_EQ(Described, Listed) << "the page's EXIT STATUS and --help's \"Exit status:\" differ";
}

TEST(ManualPage, CarriesTheProgramsVersion) {
  EXPECT_NE(ReadTextFile(PagePath).find("\"" + VersionText() + "\""), std::string::npos)
      << "the .TH line should name \"" << VersionText() << "\"";
}

TEST(ManualPage, GroffReadsItWithoutAWarning) {
  if (!HaveTools({"groff"})) GTEST_SKIP() << "groff is missing";
  std::string Output;
  EXPECT_EQ(RunShell("groff -man -ww -z '" + PagePath + "'", &Output), 0) << Output;
  EXPECT_EQ(Output, "");
}

// Words an alternating-font macro glued together (".IR orrery ); never in" sets "orrery);neverin")
// make no warning: the rendered text shows them as one long run of letters.
TEST(ManualPage, RendersNoWordsRunTogether) {
  if (!HaveTools({"groff"})) GTEST_SKIP() << "groff is missing";
  std::string Text;
  ASSERT_EQ(RunShell("groff -man -Tascii -P-cbou '" + PagePath + "' 2>&1", &Text), 0) << Text;
  const std::regex Glued("[A-Za-z]{25,}");
  for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Glued); It != std::sregex_iterator(); ++It)
    ADD_FAILURE() << "words run together: " << It->str();
}
