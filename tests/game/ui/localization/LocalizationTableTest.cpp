/*
 * Checks how CSV text becomes a dictionary indexed by language and then by key. Merge takes the
 * languages from the header row and adds the rows one at a time, so several tables can fill one
 * dictionary and a bad row leaves the earlier ones in place. Trimming, quoting and the bracketed
 * markers are tested on single cells first, then merging and errors.
 */
#include "game/ui/localization/LocalizationTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

using namespace Orrery::Source;

namespace {

struct Case {
    const char* name;
    const char* table;
    const char* key;
    const char* english;
};

TEST(LocalizationTable, CellsMarkersAndQuotes) {
    // Quotes pair up across rows: in the last case the quote opened before a closes only after d,
    // so the comma and the line break between them belong to one cell.
    const Case cases[] = {
        {"trimmed", "Key, English, Russian\n start ,  Start  , Старт\n", "start", "Start"},
        {"no-break spaces trimmed", "Key,English\n\u00A0start\u00A0,\u2007Start\u3000\n", "start", "Start"},
        {"quoted comma", "Key,English\nhi,\"Hello, world\"\n", "hi", "Hello, world"},
        {"newline marker", "Key,English\nhi,one[newline]two\n", "hi", "one\ntwo"},
        {"comma marker", "Key,English\nhi,a[comma]b\n", "hi", "a,b"},
        {"quoted Newline marker", "Key,English\nhi,\"one[Newline]two\"\n", "hi", "one\ntwo"},
        {"quoted line break", "Key,English\nhi,\"one\ntwo\"\n", "hi", "one\ntwo"},
        {"empty lines and CR", "Key,English\r\n\r\nhi,Hey\r\n", "hi", "Hey"},
        {"unmatched quote pairs with the next", "Key,English\nhi,\"a,b\nc,d\"\n", "hi", "a,b\nc,d"},
    };
    for (const Case& c : cases) {
        LocalizationDictionary d;
        LocalizationTable::Merge(d, c.table, c.name);
        ASSERT_TRUE(d.contains("English")) << c.name;
        EXPECT_EQ(d["English"][c.key], c.english) << c.name;
    }
}

TEST(LocalizationTable, UnquotedNewlineMarkerEndsTheRow) {
    LocalizationDictionary d;
    // Unlike [newline], an unquoted [Newline] splits the row, leaving "hi,one" and "two,x". Inside
    // quotes, as in the cases above, it is a line break within the cell.
    LocalizationTable::Merge(d, "Key,English\nhi,one[Newline]two,x\n", "t");
    EXPECT_EQ(d["English"]["hi"], "one");
    EXPECT_EQ(d["English"]["two"], "x");
}

TEST(LocalizationTable, TablesMergeAndErrorsKeepWhatWasRead) {
    LocalizationDictionary d;
    std::vector<std::string> languages;
    LocalizationTable::Merge(d, "Key,English,Russian\na,A,А\n", "one", &languages);
    LocalizationTable::Merge(d, "Key,Russian,German\nb,Б,B\n", "two", &languages);
    EXPECT_EQ(languages, (std::vector<std::string>{"English", "Russian", "German"}))
        << "each language once, in the order it first appears";
    EXPECT_EQ(d["Russian"]["b"], "Б");
    EXPECT_EQ(d["Russian"]["a"], "А");
    // The key a came from table "one", so a repeated key is an error across tables as well as
    // within one.
    EXPECT_THROW(LocalizationTable::Merge(d, "Key,English\nc,C\na,again\n", "three"),
                 Orrery::Engine::EngineError);
    EXPECT_EQ(d["English"]["c"], "C") << "rows before the error stay";
    // The header names two languages but the row holds one text, so the cell for Russian is out of
    // range.
    EXPECT_THROW(LocalizationTable::Merge(d, "Key,English,Russian\nd,D\n", "four"), std::out_of_range);
    try {
        // Rows are counted from 1 with the header included, which puts the repeated e in row 3.
        LocalizationTable::Merge(d, "Key,English\ne,E\ne,F\n", "five.csv");
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("five.csv: row 3"), std::string::npos) << e.what();
    }
}

}  // namespace
