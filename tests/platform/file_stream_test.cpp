/*
 * Exercises the text and byte streams, the atomic file replace, the registry keys kept as files
 * and the making of nested folders, all inside a fake environment. Stream tests write through one
 * side and check the other: what a stream wrote is compared as raw host bytes, and raw bytes
 * planted on the host are read back through a stream, so a translation fault on one side cannot
 * cancel one on the other. Names starting with a backslash go to the streams as they are, and
 * env_.Host gives the host path of the same file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::ReadFileBytes;
using test::WriteFileBytes;

class FileStreamTest : public ::testing::Test {
 protected:
  FileStreamTest() : scope_(&env_) {}
  // Must stay declared before scope_, which takes its address: members are destroyed in reverse
  // order, so the scope ends while the environment still exists.
  test::CFakeEnv env_;
  test::CScopedEnv scope_;
};

TEST_F(FileStreamTest, TextModeWritesCrLfAndReadsItBackWithoutCr) {
  CFileStream out;
  ASSERT_TRUE(out.Open("\\t.txt", "wt"));
  out.Puts("one\ntwo\n");
  out.Printf("%d\n", 3);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFileBytes(env_.Host("\\t.txt")), "one\r\ntwo\r\n3\r\n");

  CFileStream in;
  ASSERT_TRUE(in.Open("\\t.txt", "r"));
  char szLine[16];
  // Gets keeps the line's newline, while GetLine below drops it.
  ASSERT_NE(in.Gets(szLine, sizeof szLine), nullptr);
  EXPECT_STREQ(szLine, "one\n");
  std::string sLine;
  ASSERT_TRUE(in.GetLine(sLine));
  EXPECT_EQ(sLine, "two");
  ASSERT_TRUE(in.GetLine(sLine));
  EXPECT_EQ(sLine, "3");
  // The CR LF after "3" ends that line and does not start an empty fourth one.
  EXPECT_FALSE(in.GetLine(sLine));
}

TEST_F(FileStreamTest, BinaryModeKeepsBytesAndALoneCrSurvivesTextReading) {
  CFileStream out;
  ASSERT_TRUE(out.Open("\\b.bin", "wb"));
  out.Write("a\nb\rc\r\n", 7);
  out.Close();
  EXPECT_EQ(ReadFileBytes(env_.Host("\\b.bin")), std::string("a\nb\rc\r\n"));
  CFileStream in;
  ASSERT_TRUE(in.Open("\\b.bin", "rt"));
  char buffer[16];
  size_t n = in.Read(buffer, sizeof buffer);
  // Seven bytes come back as six: only the CR directly before an LF is dropped, and the one
  // between b and c stays.
  EXPECT_EQ(std::string(buffer, n), "a\nb\rc\n");
}

TEST_F(FileStreamTest, AppendModeAddsAtTheEndAndCrLfSpansBufferBoundaries) {
  WriteFileBytes(env_.Host("\\a.txt"), "x\r\n");
  {
    // No Close here: the block's end destroys the stream, and the reads below rely on the whole
    // text being in the file by then.
    CFileStream out;
    ASSERT_TRUE(out.Open("\\a.txt", "a"));
    // Longer than the 64 KiB (65536 byte) read buffer, so GetLine has to join one line from more
    // than one fill.
    std::string sBig(70000, 'y');
    sBig += '\n';
    out.Puts(sBig);
  }
  CFileStream in;
  ASSERT_TRUE(in.Open("\\a.txt", "r"));
  std::string sLine;
  ASSERT_TRUE(in.GetLine(sLine));
  EXPECT_EQ(sLine, "x");
  ASSERT_TRUE(in.GetLine(sLine));
  EXPECT_EQ(sLine.size(), 70000u);
  EXPECT_FALSE(in.GetLine(sLine));
}

// Lines and reads taken a run of bytes at a time must still turn only CR LF into LF: a CR LF
// split by the 64 KiB read buffer, a lone CR before and at the buffer's end, text written in pieces.
TEST_F(FileStreamTest, TextReadsTranslateCrLfWhereverTheBufferSplitsThem) {
  const size_t kBuffer = 64 * 1024;
  // The CR stands at offset nSplit - 1. For 65536 it is the buffer's last byte, 65535, and its LF
  // opens the next fill; for 65535 the LF itself is the last byte.
  for (size_t nSplit : {kBuffer - 2, kBuffer - 1, kBuffer}) {
    SCOPED_TRACE(nSplit);
    std::string sRaw(nSplit - 1, 'a');
    // In "\r\r\n" only the second CR belongs to the line end, so the first is kept; the final CR
    // has nothing after it and is kept too.
    sRaw += "\r\nb\rc\r\r\nd\r";  // the first CR at nSplit - 1
    WriteFileBytes(env_.Host("\\s.txt"), sRaw);
    const std::string sText = std::string(nSplit - 1, 'a') + "\nb\rc\r\nd\r";

    CFileStream lines;
    ASSERT_TRUE(lines.Open("\\s.txt", "rt"));
    std::string sLine, sJoined;
    while (lines.GetLine(sLine)) sJoined += sLine + "|";
    EXPECT_EQ(sJoined, std::string(nSplit - 1, 'a') + "|b\rc\r|d\r|");

    // The loop below stops at a count of 0, so even a one-byte read that meets the CR of a split
    // CR LF must deliver the LF rather than return 0 early.
    for (size_t nBlock : {size_t{1}, size_t{7}, size_t{5000}}) {
      CFileStream in;
      ASSERT_TRUE(in.Open("\\s.txt", "rt"));
      std::string sRead;
      char buffer[5000];
      size_t n = 0;
      while ((n = in.Read(buffer, nBlock)) > 0) sRead.append(buffer, n);
      EXPECT_EQ(sRead, sText) << "blocks of " << nBlock;
    }
  }
  CFileStream out;
  ASSERT_TRUE(out.Open("\\w.txt", "wt"));
  out.Puts("x\n\ny");
  out.Puts("\rz\n");
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFileBytes(env_.Host("\\w.txt")), "x\r\n\r\ny\rz\r\n");
}

TEST_F(FileStreamTest, ReadModeOnAMissingFileFailsAndBadModesAreRefused) {
  CFileStream f;
  EXPECT_FALSE(f.Open("\\missing.txt", "r"));
  EXPECT_FALSE(f.Open("\\x.txt", "q"));
  EXPECT_FALSE(f.Open("\\x.txt", ""));
}

TEST_F(FileStreamTest, ExclusiveCreateNeverReplacesAFileNorFollowsALink) {
  WriteFileBytes(env_.Host("\\old.txt"), "kept");
  // The link dangles: a create that followed it would make target.txt, which is checked below.
  ASSERT_EQ(::symlink(env_.Host("\\target.txt").c_str(), env_.Host("\\link.txt").c_str()), 0);
  CFileStream out;
  EXPECT_FALSE(out.Open("\\old.txt", "wx"));
  EXPECT_FALSE(out.Open("\\link.txt", "wx"));
  EXPECT_EQ(ReadFileBytes(env_.Host("\\old.txt")), "kept");
  EXPECT_FALSE(env_.Exists(env_.Host("\\target.txt")));

  // A new name is created, readable and writable with "+".
  ASSERT_TRUE(out.Open("\\new.txt", "w+x"));
  ASSERT_TRUE(out.Puts("a\n"));
  // Moving back to the start must also make the text just written readable through the same
  // stream.
  ASSERT_TRUE(out.Seek(0, SEEK_SET));
  std::string sLine;
  ASSERT_TRUE(out.GetLine(sLine));
  EXPECT_EQ(sLine, "a");
  ASSERT_TRUE(out.Close());
  // "w+x" names neither t nor b, and the stream still writes CR LF.
  EXPECT_EQ(ReadFileBytes(env_.Host("\\new.txt")), "a\r\n");
}

TEST_F(FileStreamTest, AtomicReplaceLeavesNoTemporaryFile) {
  std::string sPath = env_.Host("\\r.txt");
  WriteFileBytes(sPath, "old");
  ASSERT_TRUE(ReplaceFileAtomically(sPath, "new", 0600));
  EXPECT_EQ(ReadFileBytes(sPath), "new");
  unsigned uMode = 0;
  ASSERT_TRUE(env_.GetPermissions(sPath, uMode));
  EXPECT_EQ(uMode, 0600u);
  EXPECT_FALSE(env_.Exists(sPath + ".tmp"));
  // A folder that cannot take the temporary file leaves the old one alone.
  WriteFileBytes(env_.Host("\\blocker"), "file");
  // The parent, blocker, is a regular file, so nothing can be created beneath it.
  EXPECT_FALSE(ReplaceFileAtomically(env_.Host("\\blocker\\f"), "x"));
}

TEST_F(FileStreamTest, RegistryKeyKeepsTypedValuesAcrossOpens) {
  CRegistryKey key;
  ASSERT_FALSE(key.Open("SOFTWARE\\KORVA\\Norvane", false));
  ASSERT_TRUE(key.Open("SOFTWARE\\KORVA\\Norvane", true));
  EXPECT_TRUE(key.Created());
  ASSERT_TRUE(key.SetDword("Log", 2));
  // The backslashes and the newline inside the value must survive being stored in the key's file.
  ASSERT_TRUE(key.SetString("Path", "\\CF\\Dados\\\nline"));
  // Opened while the first key is still alive, so values must be visible to other keys as soon as
  // they are set.
  CRegistryKey again;
  ASSERT_TRUE(again.Open("SOFTWARE\\KORVA\\Norvane", false));
  EXPECT_FALSE(again.Created());
  stRegValue value;
  ASSERT_TRUE(again.GetValue("Log", value));
  EXPECT_EQ(value.eType, eRegType::kDword);
  EXPECT_EQ(value.dwValue, 2u);
  ASSERT_TRUE(again.GetValue("Path", value));
  EXPECT_EQ(value.eType, eRegType::kString);
  EXPECT_EQ(value.sText, "\\CF\\Dados\\\nline");
  EXPECT_FALSE(again.GetValue("Missing", value));
  EXPECT_TRUE(env_.Exists(env_.Root() + "/Registry/SOFTWARE/KORVA/Norvane.reg"));
}

TEST_F(FileStreamTest, RegistryValueSetAgainUnchangedCostsNoRewrite) {
  CRegistryKey key;
  ASSERT_TRUE(key.Open("SOFTWARE\\KORVA\\Norvane", true));
  ASSERT_TRUE(key.SetDword("Log", 2));
  // The flush count stands in for rewrites: an equal value of the same type must leave it
  // unchanged.
  const int64_t llFlushes = env_.Flushes();
  CRegistryKey again;
  ASSERT_TRUE(again.Open("SOFTWARE\\KORVA\\Norvane", false));
  EXPECT_TRUE(again.SetDword("Log", 2));
  EXPECT_EQ(env_.Flushes(), llFlushes);
  EXPECT_TRUE(again.SetString("Log", "2")) << "another type is another value";
  EXPECT_GT(env_.Flushes(), llFlushes);
  stRegValue value;
  ASSERT_TRUE(again.GetValue("Log", value));
  EXPECT_EQ(value.eType, eRegType::kString);
}

TEST_F(FileStreamTest, RegistryKeyPathCannotLeaveTheStore) {
  // Each ".." part becomes "_.", so the path stays below the Registry folder.
  EXPECT_EQ(CRegistryKey::KeyFile("..\\..\\etc\\x"), env_.Root() + "/Registry/_./_./etc/x.reg");
}

TEST_F(FileStreamTest, HostFoldersAreMadeWithTheirParents) {
  std::string sDeep = env_.Root() + "/a/b/c";
  EXPECT_TRUE(EnsureHostFolder(sDeep));
  EXPECT_TRUE(env_.IsFolder(sDeep));
}

}  // namespace
}  // namespace norvane
