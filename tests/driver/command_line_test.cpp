// Forming the command-line words: blanks separate, nothing quotes, at most 28 words are taken;
// the words of HEXPUSH_OPTIONS by the same rules, from a copy, whole or not at all.
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// form_words takes a writable, null-terminated text, so the line is copied into a vector first.
// The result holds strings of its own and does not depend on that vector after the return.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    // One slot more than the most words that can be taken, for the null that ends the list.
    char* words[MAX_COMMAND_WORDS + 1];
    int n = form_words(text.data(), words);
    EXPECT_EQ(words[n], nullptr);
    return std::vector<std::string>(words, words + n);
}

// Each word is followed by a blank, the last one too: a count of 2 gives "w1 w2 ". A case in which
// a word must end the text has to append that word itself, as the row with w28 does.
std::string numbered_words(int count) {
    std::string line;
    for (int i = 1; i <= count; i++)
        line += "w" + std::to_string(i) + " ";
    return line;
}

std::vector<std::string> numbered_list(int count) {
    std::vector<std::string> list;
    for (int i = 1; i <= count; i++)
        list.push_back("w" + std::to_string(i));
    return list;
}

// The z after each hexadecimal escape is no hexadecimal digit, so the escape ends there, and it
// shows that the byte before it did not split the word.
TEST(WordForming, SplitsAtBlanksOnly) {
    const struct {
        const char* name;
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"empty", "", {}},
        {"blanks only", " \t\n\v\f\r ", {}},
        {"every blank separates", "\ta\nb\vc\fd\re f ", {"a", "b", "c", "d", "e", "f"}},
        {"runs of blanks", "  -Pcom2 \t\t prog  ", {"-Pcom2", "prog"}},
        {"quotation marks are ordinary", "\"my file.hex\"", {"\"my", "file.hex\""}},
        {"apostrophes are ordinary", "'my file'", {"'my", "file'"}},
        {"backslashes are ordinary", "dir\\ name c:\\x.hex", {"dir\\", "name", "c:\\x.hex"}},
        {"other control and high bytes are not blanks",
         "a\x01z b\x1Cz c\xA0z",
         {"a\x01z", "b\x1Cz", "c\xA0z"}},
        {"28 words", numbered_words(28), numbered_list(28)},
        {"30 words give the first 28", numbered_words(30), numbered_list(28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(words_of(c.line), c.words);
    }
}

TEST(WordForming, ListHoldsTheNameThenAtMost28WordsThenNull) {
    for (int given_count : {0, 1, 28, 30}) {
        SCOPED_TRACE(given_count);
        std::vector<std::string> given_text = numbered_list(given_count);
        std::vector<char*> given;
        for (std::string& w : given_text)
            given.push_back(w.data());
        char name[] = "hexpush";
        char* list[MAX_COMMAND_WORDS + 2];
        form_word_list(name, given.data(), given_count, list);

        // With 30 given, 28 are taken and the null stands at list[29], after the name and the 28
        // words.
        int taken = given_count < 28 ? given_count : 28;
        // These checks compare pointers, not text: the list has to hold the very pointers that it
        // was given.
        EXPECT_EQ(list[0], name);
        for (int i = 0; i < taken; i++)
            EXPECT_EQ(list[1 + i], given[i]);
        EXPECT_EQ(list[1 + taken], nullptr);
    }
}

// The words of a variable's text, or nothing at all (std::nullopt) when it was refused.
std::optional<std::vector<std::string>> option_words_of(const std::string& text) {
    char copy[MAX_OPTION_TEXT + 1];
    char* words[MAX_COMMAND_WORDS + 1];
    const std::string before = text;
    int n = form_option_words(text.c_str(), copy, words);
    EXPECT_EQ(text, before) << "the text itself is changed";
    // A negative count means that the text was refused. The list must then be empty, so that code
    // walking it to its null finds no words.
    if (n < 0) {
        EXPECT_EQ(words[0], nullptr);
        return std::nullopt;
    }
    EXPECT_EQ(words[n], nullptr);
    for (int i = 0; i < n; i++) {
        // Each word has to lie inside copy, never in the text that was handed in, which is only
        // read.
        EXPECT_GE(words[i], copy);
        EXPECT_LT(words[i], copy + sizeof copy);
    }
    return std::vector<std::string>(words, words + n);
}

TEST(WordForming, OptionTextIsSplitLikeTheCommandLineWholeOrNotAtAll) {
    using word_list = std::vector<std::string>;
    // The longest text that is taken; one more x and it is refused. Blanks count towards the
    // length, so 256 of them are refused although they hold no word.
    const std::string long_word(MAX_OPTION_TEXT, 'x');
    const struct {
        const char* name;
        std::string text;
        std::optional<word_list> words;
    } cases[] = {
        {"empty", "", word_list{}},
        {"blanks only", " \t\n\v\f\r ", word_list{}},
        {"every blank separates", "\t-Pa\n-Sb\v-c\f-d\r-e f ",
         word_list{"-Pa", "-Sb", "-c", "-d", "-e", "f"}},
        {"quotation marks are ordinary", "-P\"my port\"", word_list{"-P\"my", "port\""}},
        {"255 characters", long_word, word_list{long_word}},
        {"256 characters", long_word + "x", std::nullopt},
        {"256 characters of blanks", std::string(256, ' '), std::nullopt},
        {"28 words", numbered_words(28), numbered_list(28)},
        {"28 words, the last at the end", numbered_words(27) + "w28", numbered_list(28)},
        {"29 words", numbered_words(29), std::nullopt},
        {"a 29th word right after blanks", numbered_words(28) + "\t\t-x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(option_words_of(c.text), c.words);
    }
}

}  // namespace
