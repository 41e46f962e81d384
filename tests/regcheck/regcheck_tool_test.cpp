// The checker's surroundings: the EAD line under a key, the field-by-field
// comparison, the regcheck tool over the samples, and the checker's independence from the writers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "crypto/crypto_test_support.h"
#include "regcheck/regcheck_samples.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

// Signs with the openssl command and not with the checker's own code, so that an error in the
// checker's RSA or MD5 handling cannot cancel itself out. Signed returns the content followed by
// an EAD line without a line end, which is the form the malformed cases below depart from.
class RegcheckEad : public ::testing::Test {
 protected:
  // The sample with an EAD line signed by the key: 0x10, the MD5 digest, zeros, raw RSA.
  static std::string Signed(const std::string& sContent, const std::string& sKey) {
    std::string sContentFile = ScratchFolder() + "/content";
    WriteFileBytes(sContentFile, sContent);
    std::string sBlock = BytesOfHex(OpenSslDigest("md5", sContentFile));
    // The block must be as long as the 1024-bit modulus: 1 + 16 + 111 = 128 bytes. Its leading
    // 0x10 also keeps it below the modulus, whose top byte is at least 0x80, as a raw RSA
    // operation requires.
    sBlock = std::string(1, '\x10') + sBlock + std::string(111, '\0');
    // With no padding, decrypting is the bare private-key operation, so it serves as signing. The
    // public key turns the result back into the block.
    std::string sSignature = OpenSslRaw("-decrypt", sKey, sBlock);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a string.
    EXPECT_EQ(sSignature.size(), 128u);
    return sContent + "EAD" + Hex(sSignature);
  }
  static std::string PublicPem(const std::string& sKey) {
    std::string sPath = sKey + ".pub";
    RunCommand("openssl rsa -in " + Quote(sKey) + " -pubout -out " + Quote(sPath) + " 2>/dev/null");
    return sPath;
  }
};

TEST_F(RegcheckEad, VerifiesUnderItsKeyOnly) {
  const std::string& sKey = EadTestKey();
  ASSERT_FALSE(sKey.empty());
  // The same 1024-bit size as the signature calls for, so this case fails for the key's value and
  // not for a length mismatch.
  std::string sOther = MakeKeyFile("other.pem", 1024, eKeyForm::kPkcs1);
  std::string sFile = Signed(samples::Cotepe(2).Bytes(), sKey);
  std::string sTampered = sFile;
  // Offset 100 lies in the content, well before the EAD line. The signature digits and the line
  // count stay as they were, so the digest is what no longer matches.
  sTampered[100] = 'X';

  struct {
    const char* pszName;
    std::string sBytes, sKey;
    bool bVerified;
  } cases[] = {{"private key file", sFile, sKey, true},
               {"public key file", sFile, PublicPem(sKey), true},
               {"another key", sFile, sOther, false},
               {"content changed", sTampered, sKey, false},
               {"no key given", sFile, "", false}};
  for (const auto& c : cases) {
    regcheck::stOptions options;
    options.sPublicKeyPem = c.sKey;
    regcheck::stCheckResult result = regcheck::CheckBytes(eKind::kCotepe, c.sBytes, options);
    EXPECT_TRUE(result.bHasEad) << c.pszName;
    EXPECT_EQ(result.bEadVerified, c.bVerified) << c.pszName;
    bool bSignatureFinding = false;
    for (const auto& finding : result.findings) {
      bSignatureFinding = bSignatureFinding || (finding.sRegister == "EAD" && finding.iLine == 30);
    }
    // A finding is due exactly when a key was given and the signature failed under it. Without a
    // key the line is reported as present and unverified, with no finding.
    EXPECT_EQ(bSignatureFinding, !c.bVerified && !c.sKey.empty()) << c.pszName << "\n" << result.FindingsText();
  }
}

TEST_F(RegcheckEad, MalformedEadLines) {
  std::string sContent = samples::Sintegra().Bytes();
  // The right number of valid digits but no real signature. No key is given in this test, so the
  // form of the line is all that counts.
  const std::string sHex(256, 'A');
  struct {
    const char* pszName;
    std::string sTail;
    const char* pszRule;
  } cases[] = {{"lower-case digit", "EAD" + sHex.substr(1) + "a", "hexadecimal"},
               {"one digit short", "EAD" + sHex.substr(1), "258 characters"},
               {"with a line end", "EAD" + sHex + "\r\n", "must be the last"}};
  for (const auto& c : cases) {
    regcheck::stCheckResult result = regcheck::CheckBytes(eKind::kSintegra, sContent + c.sTail);
    ASSERT_EQ(result.findings.size(), 1u) << c.pszName << "\n" << result.FindingsText();
    EXPECT_NE(result.findings[0].sRule.find(c.pszRule), std::string::npos) << result.FindingsText();
  }
  // The counterpart of the cases above: the same digits in the correct form pass, so those
  // findings come from the altered form alone.
  EXPECT_TRUE(regcheck::CheckBytes(eKind::kSintegra, sContent + "EAD" + sHex).bClean());
}

TEST(RegcheckCompare, NamesTheFirstDifferingField) {
  samples::stSample expected = samples::Cotepe(2);
  samples::stSample produced = expected;
  produced.lines[18].replace(181, 7, "0002001");  // E15 quantity
  EXPECT_EQ(regcheck::CompareBytes(eKind::kCotepe, expected.Bytes(), expected.Bytes()), "");
  EXPECT_EQ(regcheck::CompareBytes(eKind::kCotepe, produced.Bytes(), expected.Bytes()),
            "line 19 E15 field \"quantity\": produced \"0002001\", expected \"0002000\"");

  samples::stSample shorter = expected;
  shorter.lines.pop_back();
  // The produced bytes come first in the call and the expected ones second; swapped, the message
  // would describe an extra record and not a missing one.
  EXPECT_EQ(regcheck::CompareBytes(eKind::kCotepe, shorter.Bytes(), expected.Bytes()),
            "28 records, expected 29; first missing: line 29 register \"E22\"");

  samples::stSample xml = samples::Xml();
  samples::stSample xmlChanged = xml;
  xmlChanged.lines[15] = "<pagamento descricao=\"DINHEIRO\" valor=\"21,00\"/>";
  EXPECT_EQ(regcheck::CompareBytes(eKind::kXml, xmlChanged.Bytes(), xml.Bytes()),
            "line 16 pagamento field \"valor\": produced \"21,00\", expected \"20,00\"");

  // Same fields, other bytes: a bare LF line end.
  std::string sLf = samples::Sped().Bytes();
  // The first line has 38 characters at offsets 0 to 37, so its CR stood at offset 38 and the LF
  // now takes that place. The fields still agree, which leaves the final byte comparison to find
  // it.
  sLf.erase(sLf.find('\r'), 1);
  EXPECT_EQ(regcheck::CompareBytes(eKind::kSped, sLf, samples::Sped().Bytes()),
            "every field agrees; first byte difference at offset 38 (line 1): produced 0x0A, expected 0x0D");
}

TEST(RegcheckCompare, FilesOnDisk) {
  std::string sExpected = ScratchFolder() + "/expected_paf";
  std::string sProduced = ScratchFolder() + "/produced_paf";
  samples::stSample paf = samples::Paf();
  WriteFileBytes(sExpected, paf.Bytes());
  // Counted from the end of the line: the mark is followed by 13 more characters. The expected
  // file was written before this change, so the two files differ in this one byte.
  paf.lines[9].replace(paf.lines[9].size() - 14, 1, "S");  // R07 reversal
  WriteFileBytes(sProduced, paf.Bytes());
  EXPECT_EQ(regcheck::CompareFiles(eKind::kPaf, sExpected, sExpected), "");
  EXPECT_EQ(regcheck::CompareFiles(eKind::kPaf, sProduced, sExpected),
            "line 10 R07 field \"reversal\": produced \"S\", expected \"N\"");
  EXPECT_EQ(regcheck::CompareFiles(eKind::kPaf, sProduced + ".none", sExpected),
            "produced file cannot be read: " + sProduced + ".none");
  regcheck::stCheckResult missing = regcheck::CheckFile(eKind::kPaf, sProduced + ".none");
  ASSERT_EQ(missing.findings.size(), 1u);
  EXPECT_EQ(missing.findings[0].ToString(), sProduced + ".none:0: file cannot be read");
}

// Three statuses are kept apart: 0 for a clean file, 1 for findings, 2 for a wrong command line.
// The good samples are the ones the checker tests use, so a failure here alone points to the tool.
TEST(RegcheckTool, ExitsZeroOnGoodSamplesAndOneOnFaults) {
  const std::string sTool = BinaryPath("tools/regcheck");
  ASSERT_TRUE(std::filesystem::exists(sTool));
  struct {
    const char* pszKind;
    std::string sBytes;
    int iExit;
  } cases[] = {{"cotepe", samples::Cotepe(1).Bytes(), 0},
               {"cotepe", samples::Cotepe(2).Bytes(), 0},
               {"paf", samples::Paf().Bytes(), 0},
               {"paf", samples::kPafNoData, 0},
               {"sintegra", samples::Sintegra().Bytes(), 0},
               {"sped", samples::Sped().Bytes(), 0},
               {"xml", samples::Xml().Bytes(), 0},
               {"xml", samples::Xml().Bytes() + "\r\n", 1},
               {"sintegra", samples::Cotepe(1).Bytes(), 1},
               {"sped", "|C400|2D|X|Y|1|\n", 1}};
  int i = 0;
  for (const auto& c : cases) {
    // Each case writes a file of its own, so the path looked for in the output below belongs to
    // this case.
    std::string sPath = ScratchFolder() + "/sample" + std::to_string(++i);
    WriteFileBytes(sPath, c.sBytes);
    std::string sOut;
    EXPECT_EQ(RunCommand(Quote(sTool) + " --kind " + c.pszKind + " " + Quote(sPath), &sOut), c.iExit)
        << c.pszKind << " " << i << "\n" << sOut;
    if (c.iExit == 1) {
      EXPECT_NE(sOut.find(sPath + ":"), std::string::npos) << sOut;
    }
  }
  std::string sSplit = ScratchFolder() + "/split";
  WriteFileBytes(sSplit, samples::CotepeSplit().Bytes());
  EXPECT_EQ(RunCommand(Quote(sTool) + " --kind cotepe --split " + Quote(sSplit)), 0);
  EXPECT_EQ(RunCommand(Quote(sTool) + " --kind nothing " + Quote(sSplit) + " 2>/dev/null"), 2);
  // A missing file gives 1, not 2: the command line is well formed, and the unreadable file counts
  // as a finding.
  EXPECT_EQ(RunCommand(Quote(sTool) + " --kind cotepe " + Quote(sSplit + ".missing")), 1);
}

// Every option the usage names has a line of the help that explains it.
void ExpectRegcheckOptionsExplained(const std::string& sHelp) {
  // The usage is the text up to the first blank line. Without a blank line, substr takes the whole
  // help.
  const std::string sUsage = sHelp.substr(0, sHelp.find("\n\n"));
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (std::sregex_iterator it(sUsage.begin(), sUsage.end(), option), end; it != end; ++it) {
    options.insert(it->str());
  }
  // The exact set is pinned, so an option added to the usage has to be added here too; repeated
  // mentions collapse in the set.
  EXPECT_EQ(options, (std::set<std::string>{"--help", "--key", "--kind", "--split", "--version"}));
  for (const std::string& sOption : options) {
    // The explanation must start a line after two blanks and hold a run of at least three
    // lower-case letters on that same line. An option followed only by an upper-case placeholder
    // is not enough.
    const std::regex explained("\n  " + sOption + "\\b[^\n]*[a-z]{3,}[^\n]*");
    EXPECT_TRUE(std::regex_search(sHelp, explained)) << sOption << " not explained in\n" << sHelp;
  }
}

TEST(RegcheckTool, CommandLineHelpVersionAndPaths) {
  const std::string sTool = Quote(BinaryPath("tools/regcheck"));
  std::string sOut;
  EXPECT_EQ(RunCommand(sTool + " --help 2>&1", &sOut), 0);
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(sOut.rfind("usage: regcheck ", 0), 0u) << sOut;
  ExpectRegcheckOptionsExplained(sOut);
  EXPECT_NE(sOut.find("Exit status"), std::string::npos) << sOut;
  EXPECT_EQ(RunCommand(sTool + " --version 2>&1", &sOut), 0);
  EXPECT_TRUE(std::regex_match(sOut, std::regex("regcheck \\(norvane\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << sOut;

  // A wrong command line: the reason on standard error, nothing on standard output.
  struct {
    const char* pszArgs;
    const char* pszWhy;
  } wrong[] = {{"--kind", "--kind needs a kind"},
               {"--kind nothing x", "unknown kind nothing"},
               {"x", "--kind is required"},
               {"--kind paf", "no file to check"},
               {"--kind paf --key", "--key needs a PEM file"},
               {"--kind paf --verbose x", "unknown option --verbose"},
               {"--kind paf x y", "one file at a time"}};
  for (const auto& c : wrong) {
    // Run twice: first with standard error dropped, to show that standard output is empty, then
    // with both streams merged, to find the reason. The empty comparison relies on RunCommand
    // replacing the text left in sOut by the case before.
    EXPECT_EQ(RunCommand(sTool + " " + c.pszArgs + " 2>/dev/null", &sOut), 2) << c.pszArgs;
    EXPECT_EQ(sOut, "") << c.pszArgs;
    RunCommand(sTool + " " + c.pszArgs + " 2>&1", &sOut);
    EXPECT_NE(sOut.find(c.pszWhy), std::string::npos) << c.pszArgs << "\n" << sOut;
  }

  // A relative path is the working folder's.
  const std::string sFolder = ScratchFolder() + "/relative";
  std::filesystem::create_directories(sFolder);
  WriteFileBytes(sFolder + "/sin.txt", samples::Sintegra().Bytes());
  // The cd happens in the command's shell, so the test process keeps its own working folder. The
  // tool's path has to be absolute to survive it.
  EXPECT_EQ(RunCommand("cd " + Quote(sFolder) + " && " + sTool + " --kind sintegra sin.txt", &sOut), 0)
      << sOut;
  EXPECT_NE(sOut.find("sin.txt: "), std::string::npos) << sOut;

  // A key asks for a signature: a file without an EAD line fails.
  const std::string& sKey = EadTestKey();
  ASSERT_FALSE(sKey.empty());
  // The same file passed without a key just above, so the status 1 comes from the key alone.
  EXPECT_EQ(RunCommand(sTool + " --kind sintegra --key " + Quote(sKey) + " " + Quote(sFolder + "/sin.txt"), &sOut), 1);
  EXPECT_NE(sOut.find("no EAD line to verify"), std::string::npos) << sOut;
  EXPECT_EQ(sOut.find("no finding"), std::string::npos) << sOut;
}

TEST(RegcheckIndependence, CheckerIncludesNothingOfTheWriters) {
  const std::filesystem::path root = SourceDir();
  std::vector<std::filesystem::path> sources = {root / "tools/regcheck.cpp"};
  for (const auto& entry : std::filesystem::directory_iterator(root / "tests/support/regcheck")) {
    sources.push_back(entry.path());
  }
  // Matches an include whose path begins with one of the three folders, in quotes or angle
  // brackets, with or without blanks after the # and the word.
  const std::regex include(R"(#\s*include\s*[<"](writers|journal|mirror)/)");
  size_t nRead = 0;
  for (const auto& path : sources) {
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    std::ifstream in(path);
    std::string sLine;
    int iLine = 0;
    while (std::getline(in, sLine)) {
      ++iLine;
      EXPECT_FALSE(std::regex_search(sLine, include)) << path << ":" << iLine << ": " << sLine;
    }
    ++nRead;
  }
  // Guards against a scan that passes because it found nothing. The tool's own source is one of
  // the eight, so at least seven must come from the support folder.
  EXPECT_GE(nRead, 8u);
}

TEST(RegcheckDepartures, EachHasItsReason) {
  // The loop below would pass over an empty list without checking anything.
  ASSERT_FALSE(regcheck::AcceptedDepartures().empty());
  for (const auto& departure : regcheck::AcceptedDepartures()) {
    EXPECT_GT(std::string(departure.pszWhy).size(), 10u) << departure.pszWhat;
  }
}

}  // namespace
}  // namespace norvane::test
