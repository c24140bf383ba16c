// Reading the host's script files: the names /script may open, lines as a
// 200-byte stream buffer reads them, the 30-line rule and the label search.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "core/folders.h"
#include "host/host_script.h"

namespace {

TEST(HostScript, OnlyBareNamesInTheStaticFolderAreAccepted) {
    // A name must not lead out of the folder: slashes of either kind are refused, and so is a
    // double dot even in the middle, as in "x..y". Blanks, % and bytes above ASCII fail too.
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"autohost.ini", true},
        {"my_script-2.txt", true},
        {"", false},
        {"../settings.dat", false},
        {"a/b.txt", false},
        {"/etc/passwd", false},
        {"..", false},
        {"x..y", false},
        {"sub\\file.txt", false},
        {"name with blank", false},
        {"%s.txt", false},
        {"\xC4t.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host_script_name_valid(c.name), c.valid) << c.name;
    // 259 characters is the longest name accepted.
    EXPECT_TRUE(host_script_name_valid(std::string(259, 'a').c_str()));
    EXPECT_FALSE(host_script_name_valid(std::string(260, 'a').c_str()));
}

TEST(HostScript, LinesAreReadInPiecesOf199Characters) {
    // A 200-byte buffer holds 199 characters and a terminator, so 450 come out as 199, 199 and 52,
    // the last with the line end. The \r of the first line is dropped.
    const std::string longLine(450, 'x');
    const std::vector<std::string> pieces = host_script_pieces("/wait 10\r\n" + longLine + "\nend");
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0], "/wait 10\n");
    EXPECT_EQ(pieces[1].size(), 199u);
    EXPECT_EQ(pieces[2].size(), 199u);
    EXPECT_EQ(pieces[3], std::string(52, 'x') + "\n");
    EXPECT_EQ(pieces[4], "end");
}

TEST(HostScript, CommandsAreTheFirstThirtyLinesWithoutLabelsAndBlanks) {
    std::string text = "# set-up\n\n";
    // With the two lines above this makes 40; the first 30 hold those two and /wait 1 to 28.
    for (int i = 1; i <= 38; ++i)
        text += "  /wait " + std::to_string(i) + " \t\r\n";
    const std::vector<std::string> commands = host_script_commands(host_script_pieces(text));
    // The label and the empty line count toward the thirty.
    ASSERT_EQ(commands.size(), 28u);
    EXPECT_EQ(commands.front(), "/wait 1");
    EXPECT_EQ(commands.back(), "/wait 28");
}

TEST(HostScript, FinnishLettersSurviveAndOthersGo) {
    // UTF-8 a-umlaut is kept (0x84 in the game set); a Cyrillic letter is not.
    const std::string line = host_script_clean_line(" J\xC3\xA4rvi \xD0\x96 \n");
    // The two UTF-8 bytes become the one byte 0x84. The leading blank and the line end go, while
    // two blanks remain after the word.
    EXPECT_EQ(line, "J\x84rvi  ");
}

TEST(HostScript, LabelsAreFoundIgnoringCase) {
    const std::vector<std::string> pieces =
        host_script_pieces("/lake Pike\n\n#Second race\n/wait 30\n#third\n");
    // The result is an index into the pieces, the empty line counted. "second" finds "#Second
    // race", so words after the label do no harm; "wait" fails because its line has no #.
    EXPECT_EQ(host_script_find_label(pieces, "second"), 2);
    EXPECT_EQ(host_script_find_label(pieces, "THIRD"), 4);
    EXPECT_EQ(host_script_find_label(pieces, "wait"), -1);
}

TEST(HostScript, OnlyRegularFilesOfBoundedSizeAreRead) {
    TempHome home;
    std::filesystem::create_directories(static_path());
    std::vector<std::string> pieces;
    EXPECT_FALSE(host_script_read_pieces(static_path("/missing.txt"), &pieces));
    std::filesystem::create_directories(static_path("/folder.txt"));
    EXPECT_FALSE(host_script_read_pieces(static_path("/folder.txt"), &pieces));
    // An ordinary open of a FIFO for reading waits for a writer, so a reader that did not rule it
    // out first would hang here.
    const std::string fifo = static_path("/fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(host_script_read_pieces(fifo, &pieces));
    write_file_bytes(static_path("/big.txt"), std::string(HOST_SCRIPT_MAX_BYTES + 1, 'a'));
    EXPECT_FALSE(host_script_read_pieces(static_path("/big.txt"), &pieces));
    write_file_bytes(static_path("/ok.txt"), "/names\n");
    ASSERT_TRUE(host_script_read_pieces(static_path("/ok.txt"), &pieces));
    // Exactly one piece shows that nothing of the refused files was left in the vector.
    EXPECT_EQ(pieces, std::vector<std::string>{"/names\n"});
}

} // namespace
