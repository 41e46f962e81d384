// XML coupon file: one tag per line in the fixed order of elements and attributes, the value
// forms, escaped markup only, and no line end after "</mfd>". The lines are read by a small
// scanner of their own (so every finding has its line); pugixml parses the whole document, with
// its Latin-1 decoding that keeps each Windows-1252 byte one character, for the records.
#include <pugixml.hpp>

#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {
namespace {

// bTake uses these values as indexes into its table of tag forms, so the order here and there must
// stay the same.
enum class eTag { kStart, kEmpty, kEnd, kText };

struct stAttribute {
  std::string sName;
  std::string sValue;  // entities resolved
  // 1-based column of the attribute's name, not of its value.
  int iColumn = 0;
};

// One line of the file as ScanLine read it. sText is filled only for a line that does not begin
// with '<'; a line that begins with '<' but has no element name also keeps the tag kText, with
// both texts empty.
struct stToken {
  eTag tag = eTag::kText;
  std::string sName;
  std::vector<stAttribute> attributes;
  int iLine = 0;
  std::string sText;
};

// Letters only. A digit, hyphen, colon or underscore ends the name, and ScanLine then reports the
// rest of the line.
bool bNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Resolves the entities of a raw value; "" into *pRule when a raw '<', '&' or '"' is found.
std::string Unescape(std::string_view sRaw, std::string* pRule, int* piBad) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string s;
  // Goes through the raw text once and never reads its own output again, so "&amp;lt;" becomes the
  // four characters "&lt;" and not '<'. A fault is copied as it stands and the scan goes on; only
  // the first one is kept in *pRule, with its offset in *piBad. A raw '>' is let through, as XML
  // allows it.
  for (size_t i = 0; i < sRaw.size(); ++i) {
    char c = sRaw[i];
    if (c == '<' || c == '"') {
      if (pRule->empty()) *pRule = std::string("raw '") + c + "' inside a value", *piBad = static_cast<int>(i);
      s += c;
      continue;
    }
    if (c != '&') {
      s += c;
      continue;
    }
    bool bKnown = false;
    for (const auto& [pszEntity, cChar] : kEntities) {
      std::string_view sEntity = pszEntity;
      if (sRaw.substr(i, sEntity.size()) == sEntity) {
        s += cChar;
        // Stops on the entity's last character; the loop's own step then moves past it.
        i += sEntity.size() - 1;
        bKnown = true;
        break;
      }
    }
    // Numeric references, decimal or hexadecimal with a small 'x'. "&#231;" and "&#xE7;" both give
    // byte 231: 14 * 16 + 7. The result must fit one byte, since the file has one byte per
    // character.
    if (!bKnown && sRaw.substr(i, 2) == "&#") {
      size_t nEnd = sRaw.find(';', i);
      std::string_view sNumber = nEnd == std::string_view::npos ? "" : sRaw.substr(i + 2, nEnd - i - 2);
      int iBase = !sNumber.empty() && sNumber[0] == 'x' ? 16 : 10;
      if (iBase == 16) sNumber.remove_prefix(1);
      // At most three digits are read, which bounds iCode (at most 4095 in hexadecimal). A longer
      // form such as "&#0231;" is reported as a raw '&', even though its value would fit.
      if (!sNumber.empty() && sNumber.size() <= 3) {
        int iCode = 0;
        bool bOk = true;
        for (char d : sNumber) {
          int iDigit = d >= '0' && d <= '9' ? d - '0'
                       : iBase == 16 && d >= 'a' && d <= 'f' ? d - 'a' + 10
                       : iBase == 16 && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
          // A wrong digit still enters the sum as -1, but bOk keeps the result from being used.
          if (iDigit < 0) bOk = false;
          iCode = iCode * iBase + iDigit;
        }
        if (bOk && iCode > 0 && iCode < 256) {
          s += static_cast<char>(iCode);
          i = nEnd;
          bKnown = true;
        }
      }
    }
    if (!bKnown) {
      if (pRule->empty()) *pRule = "raw '&' inside a value", *piBad = static_cast<int>(i);
      s += c;
    }
  }
  return s;
}

// Reads one line into a token; findings for what does not follow the tag-line layout.
stToken ScanLine(const stLine& line, CFindings& findings) {
  // A line is text, an end tag or a tag with attributes, told apart by its first one or two
  // characters. Whatever fault is found, a token comes back, so that CStructure still sees one
  // token for the line.
  stToken token;
  token.iLine = line.iNumber;
  std::string_view s = line.sText;
  auto Bad = [&](size_t nAt, const std::string& sRule) {
    findings.Add(line.iNumber, token.sName, static_cast<int>(nAt) + 1, "", sRule);
  };
  if (s.empty() || s[0] != '<') {
    token.tag = eTag::kText;
    std::string sRule;
    int iBad = 0;
    token.sText = Unescape(s, &sRule, &iBad);
    // The only rule text that contains a double quote is the one about a raw double quote, which
    // is allowed in element text, so that one is not reported here.
    if (!sRule.empty() && sRule.find('"') == std::string::npos) Bad(static_cast<size_t>(iBad), sRule);
    return token;
  }
  size_t i = 1;
  if (s.size() > 1 && s[1] == '/') {
    token.tag = eTag::kEnd;
    i = 2;
  }
  size_t nName = i;
  while (i < s.size() && bNameChar(s[i])) ++i;
  token.sName = std::string(s.substr(nName, i - nName));
  if (token.sName.empty()) {
    Bad(nName, "no element name");
    return token;
  }
  if (token.tag == eTag::kEnd) {
    if (s.substr(i) != ">") Bad(i, "end tag not closed by '>' alone");
    return token;
  }
  // Each turn either meets the end of the tag or reads one attribute. The end is recognised only
  // when ">" or "/>" is all that is left of the line, so a second tag on the same line is reported
  // as malformed, while a '>' inside a value is skipped along with the value.
  while (true) {
    if (s.substr(i) == ">") {
      token.tag = eTag::kStart;
      return token;
    }
    if (s.substr(i) == "/>") {
      token.tag = eTag::kEmpty;
      return token;
    }
    size_t nBlanks = 0;
    while (i < s.size() && s[i] == ' ') ++i, ++nBlanks;
    size_t nAttr = i;
    while (i < s.size() && bNameChar(s[i])) ++i;
    std::string sAttr(s.substr(nAttr, i - nAttr));
    // This is also how a raw quote inside a value shows: in loja="A"B" the value ends after A, and
    // B follows with no blank before it. The rest of the line is given up, but the attributes read
    // so far stay in the token.
    if (sAttr.empty() || nBlanks == 0 || s.substr(i, 2) != "=\"") {
      Bad(i, "malformed tag (a raw '\"' inside a value, or no '>' at the end)");
      token.tag = eTag::kStart;
      return token;
    }
    // The layout has two blanks before dataMovimento and one before any other attribute. A wrong
    // number is a finding at the first blank, and the reading goes on.
    size_t nWanted = sAttr == "dataMovimento" ? 2 : 1;
    if (nBlanks != nWanted) {
      Bad(nAttr - nBlanks, std::to_string(nWanted) + " blank(s) expected before \"" + sAttr + "\"");
    }
    i += 2;
    size_t nClose = s.find('"', i);
    if (nClose == std::string_view::npos) {
      Bad(i, "attribute value not closed");
      token.tag = eTag::kStart;
      return token;
    }
    std::string sRule;
    int iBad = 0;
    stAttribute attribute{sAttr, Unescape(s.substr(i, nClose - i), &sRule, &iBad), static_cast<int>(nAttr) + 1};
    // iBad counts from the start of the raw value and i is where that value starts in the line, so
    // their sum plus 1 is the column of the bad character itself.
    if (!sRule.empty()) findings.Add(line.iNumber, token.sName, static_cast<int>(i) + iBad + 1, sAttr, sRule);
    token.attributes.push_back(std::move(attribute));
    i = nClose + 1;
  }
}

// Value forms.
bool bDigitsComma(std::string_view s, int iMin, int iMax, bool bSigned) {
  // Like bDecimal of the SPED checker, but with a range of decimals: with 2 to 3, "3,50" and
  // "3,499" pass while "3,5" and "3,4990" do not.
  if (bSigned && !s.empty() && s[0] == '-') s.remove_prefix(1);
  size_t nComma = s.find(',');
  if (nComma == std::string_view::npos) return false;
  size_t nDecimals = s.size() - nComma - 1;
  return bAllDigits(s.substr(0, nComma)) && nDecimals >= static_cast<size_t>(iMin) &&
         nDecimals <= static_cast<size_t>(iMax) && bAllDigits(s.substr(nComma + 1));
}

bool bDmy(std::string_view s) {
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
  // "05/03/2024" becomes "05032024": the year is read from index 4, the month from 2 and the day
  // from 0. The length test comes first, so the indexes used are inside the text.
  std::string sDigits = std::string(s.substr(0, 2)) + std::string(s.substr(3, 2)) + std::string(s.substr(6, 4));
  if (!bAllDigits(sDigits)) return false;
  return bValidYmd(std::stoi(sDigits.substr(4)), std::stoi(sDigits.substr(2, 2)), std::stoi(sDigits.substr(0, 2)));
}

bool bDateTime(std::string_view s) {
  // One 'V' directly after the seconds is accepted and left out of the checks; it makes the text
  // 20 characters long instead of 19.
  if (s.size() == 20 && s.back() == 'V') s.remove_suffix(1);
  if (s.size() != 19 || s[10] != ' ' || !bDmy(s.substr(0, 10))) return false;
  std::string_view t = s.substr(11);
  // Of the 19 characters 11 are gone, so t has exactly the eight of "hh:mm:ss".
  if (t[2] != ':' || t[5] != ':') return false;
  std::string sDigits = std::string(t.substr(0, 2)) + std::string(t.substr(3, 2)) + std::string(t.substr(6, 2));
  if (!bAllDigits(sDigits)) return false;
  // Hour 24 and second 60 are both refused.
  return std::stoi(sDigits.substr(0, 2)) < 24 && std::stoi(sDigits.substr(2, 2)) < 60 &&
         std::stoi(sDigits.substr(4, 2)) < 60;
}

enum class eValue { kText, kBool, kInt, kDmy, kDateTime, kCents, kThousandths, kUnitPrice, kKind };

struct stAttrLayout {
  const char* pszName;
  eValue form;
};

struct stElementLayout {
  const char* pszName;
  std::vector<stAttrLayout> attributes;
};

// The attributes stand in the order the tag must have, which CheckAttributes compares by index. An
// element with an empty list may have no attributes at all.
const std::vector<stElementLayout>& ElementLayouts() {
  using V = eValue;
  static const std::vector<stElementLayout> s_layouts = {
      {"mfd", {}},
      {"cupomFiscal", {{"cancelado", V::kBool}, {"dataHoraEmissao", V::kDateTime}, {"ccf", V::kInt},
                       {"coo", V::kInt}, {"dataMovimento", V::kDmy}, {"ecf", V::kText}, {"loja", V::kText}}},
      {"estabelecimento", {{"razaoSocial", V::kText}, {"endereco", V::kText}, {"cnpj", V::kText},
                           {"ie", V::kText}, {"im", V::kText}}},
      {"itens", {}},
      {"item", {{"cancelado", V::kBool}, {"seq", V::kInt}, {"codigo", V::kText}, {"descricao", V::kText},
                {"quantidade", V::kThousandths}, {"unidade", V::kText}, {"valorUnitario", V::kUnitPrice},
                {"tributacao", V::kText}, {"valorTotal", V::kThousandths}, {"valorLiquido", V::kThousandths}}},
      {"acrescimo", {{"tipo", V::kKind}, {"valorAcrescimo", V::kCents}, {"valorAcrescido", V::kCents}}},
      {"desconto", {{"tipo", V::kKind}, {"valorDesconto", V::kCents}, {"valorDescontado", V::kCents}}},
      {"subTotal", {{"valorBruto", V::kCents}, {"valorLiquido", V::kCents}}},
      {"pagamentos", {{"troco", V::kCents}}},
      {"pagamento", {{"descricao", V::kText}, {"valor", V::kCents}}},
      {"mensagemPromocional", {}},
  };
  return s_layouts;
}

// Returns "" when the value fits, otherwise the wording of the finding. It gets the value with its
// entities resolved. An empty kText value passes, so a text attribute must be present but may be
// blank.
std::string ValueRule(eValue form, std::string_view s) {
  switch (form) {
    case eValue::kText: return "";
    case eValue::kBool: return s == "true" || s == "false" ? "" : "not \"true\" or \"false\"";
    case eValue::kInt: return bAllDigits(s) ? "" : "not a whole number";
    case eValue::kDmy: return bDmy(s) ? "" : "not a valid date DD/MM/YYYY";
    case eValue::kDateTime: return bDateTime(s) ? "" : "not a valid DD/MM/YYYY hh:mm:ss";
    case eValue::kCents: return bDigitsComma(s, 2, 2, true) ? "" : "amount not -?digits,dd";
    case eValue::kThousandths: return bDigitsComma(s, 3, 3, true) ? "" : "not -?digits,ddd";
    case eValue::kUnitPrice: return bDigitsComma(s, 2, 3, false) ? "" : "unit price not digits,dd or digits,ddd";
    case eValue::kKind: return s == "%" || s == "$" ? "" : "not \"%\" or \"$\"";
  }
  return "";
}

void CheckAttributes(const stToken& token, CFindings& findings) {
  const stElementLayout* pLayout = nullptr;
  for (const auto& layout : ElementLayouts()) {
    if (token.sName == layout.pszName) pLayout = &layout;
  }
  // An element without a layout gets no finding here. CStructure takes only the names of its own
  // grammar and stops at such a tag.
  if (pLayout == nullptr) return;
  for (size_t i = 0; i < pLayout->attributes.size(); ++i) {
    const stAttrLayout& want = pLayout->attributes[i];
    const stAttribute* pHave = nullptr;
    for (const auto& attribute : token.attributes) {
      // Without a break the last attribute of that name is taken when the tag repeats one.
      if (attribute.sName == want.pszName) pHave = &attribute;
    }
    if (pHave == nullptr) {
      findings.Add(token.iLine, token.sName, 0, want.pszName, "missing attribute");
      continue;
    }
    // The place is compared by index, so a missing attribute also moves those behind it: in an
    // item without seq, codigo stands at index 1 instead of 2 and is reported too.
    if (i >= token.attributes.size() || token.attributes[i].sName != want.pszName) {
      findings.Add(token.iLine, token.sName, pHave->iColumn, want.pszName, "attribute out of order");
    }
    std::string sRule = ValueRule(want.form, pHave->sValue);
    if (!sRule.empty()) findings.Add(token.iLine, token.sName, pHave->iColumn, want.pszName, sRule);
  }
  for (const auto& attribute : token.attributes) {
    bool bKnown = false;
    for (const auto& want : pLayout->attributes) bKnown = bKnown || attribute.sName == want.pszName;
    if (!bKnown) findings.Add(token.iLine, token.sName, attribute.iColumn, attribute.sName, "unexpected attribute");
  }
}

// The order of the lines, read as a small grammar; stops at the first line out of place.
class CStructure {
 public:
  CStructure(const std::vector<stToken>& tokens, CFindings& findings)
      : m_tokens(tokens), m_findings(findings) {}

  // Walks the tokens with m_i, one method for each level of the document. A step that fails has
  // already added its finding, and false goes up through the callers, so the order of lines gives
  // at most one finding for each file. A file with no coupon between the two mfd tags passes.
  void Check() {
    if (!bTake(eTag::kStart, "mfd")) return;
    while (bIs(eTag::kStart, "cupomFiscal")) {
      if (!bCoupon()) return;
    }
    if (!bTake(eTag::kEnd, "mfd")) return;
    if (m_i < m_tokens.size()) Fail("nothing may follow </mfd>");
  }

 private:
  bool bIs(eTag tag, const char* pszName) const {
    return m_i < m_tokens.size() && m_tokens[m_i].tag == tag && m_tokens[m_i].sName == pszName;
  }
  void Fail(const std::string& sRule) {
    int iLine = m_i < m_tokens.size() ? m_tokens[m_i].iLine : (m_tokens.empty() ? 0 : m_tokens.back().iLine);
    std::string sName = m_i < m_tokens.size() ? m_tokens[m_i].sName : "";
    m_findings.Add(iLine, sName, 1, "", sRule);
  }
  bool bTake(eTag tag, const char* pszName) {
    if (bIs(tag, pszName)) {
      ++m_i;
      return true;
    }
    // One form for each eTag value, in the order of that enum: kEnd with "item" gives "</item>
    // expected here".
    static const char* const kForms[] = {"<%s>", "<%s/>", "</%s>", "%s"};
    std::string sWanted = kForms[static_cast<int>(tag)];
    sWanted.replace(sWanted.find("%s"), 2, pszName);
    Fail(sWanted + " expected here");
    return false;
  }
  // Both lines are optional, each at most once and acrescimo first. It adds no finding itself:
  // after a desconto followed by an acrescimo, m_i stands on the acrescimo and the caller's next
  // bTake reports it. The result is always true, and bCoupon does not use it.
  bool bAdjustments() {
    if (bIs(eTag::kEmpty, "acrescimo")) ++m_i;
    if (bIs(eTag::kEmpty, "desconto")) ++m_i;
    return true;
  }
  bool bCoupon() {
    if (!bTake(eTag::kStart, "cupomFiscal") || !bTake(eTag::kEmpty, "estabelecimento") ||
        !bTake(eTag::kStart, "itens")) {
      return false;
    }
    // An item has its own end tag line even when it has no adjustment. No item at all is accepted,
    // as is a pagamentos element with no pagamento below.
    while (bIs(eTag::kStart, "item")) {
      ++m_i;
      bAdjustments();
      if (!bTake(eTag::kEnd, "item")) return false;
    }
    if (!bTake(eTag::kEnd, "itens") || !bTake(eTag::kStart, "subTotal")) return false;
    bAdjustments();
    if (!bTake(eTag::kEnd, "subTotal") || !bTake(eTag::kStart, "pagamentos")) return false;
    while (bIs(eTag::kEmpty, "pagamento")) ++m_i;
    if (!bTake(eTag::kEnd, "pagamentos")) return false;
    // The message is optional. Between its tags any number of text lines is taken, blank ones and
    // none included, since ScanLine makes a text token of an empty line too.
    if (bIs(eTag::kStart, "mensagemPromocional")) {
      ++m_i;
      while (m_i < m_tokens.size() && m_tokens[m_i].tag == eTag::kText) ++m_i;
      if (!bTake(eTag::kEnd, "mensagemPromocional")) return false;
    }
    return bTake(eTag::kEnd, "cupomFiscal");
  }

  const std::vector<stToken>& m_tokens;
  CFindings& m_findings;
  size_t m_i = 0;
};

// pugixml keeps the Latin-1 input as UTF-8; back to one byte per character.
std::string ToLatin1(const char* psz) {
  std::string s;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); *p; ++p) {
    if (*p < 0x80) {
      // Each byte from 0x80 up comes back from pugixml as two: 0xE7 is read as C3 A7, and (3 << 6)
      // | 0x27 gives 0xE7 again. The test of p[1] keeps the loop from stepping over the closing
      // zero.
      s += static_cast<char>(*p);
    } else if ((*p & 0xE0) == 0xC0 && p[1]) {
      unsigned uCode = ((*p & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      s += uCode < 256 ? static_cast<char>(uCode) : '?';
      ++p;
    } else {
      // A character beyond two UTF-8 bytes has no single-byte form, and each of its bytes becomes
      // a '?'.
      s += '?';
    }
  }
  return s;
}

// Adds an element before its children, so the records come in the order of the opening tags.
// CheckXml depends on that order to give them their lines, which are still 0 here, and sLine stays
// empty.
void Collect(const pugi::xml_node& node, std::vector<stRecord>* pRecords) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    stRecord record;
    record.sRegister = child.name();
    for (pugi::xml_attribute attribute = child.first_attribute(); attribute; attribute = attribute.next_attribute()) {
      stField field;
      field.sName = attribute.name();
      field.sText = ToLatin1(attribute.value());
      field.bNumeric = bReadNumber(field.sText, &field.llValue);
      record.fields.push_back(std::move(field));
    }
    if (record.sRegister == "mensagemPromocional") {
      std::string sText = ToLatin1(child.child_value());
      size_t nPos = 0;
      int iLine = 0;
      while (nPos < sText.size()) {
        size_t nEnd = sText.find_first_of("\r\n", nPos);
        if (nEnd == std::string::npos) nEnd = sText.size();
        if (nEnd > nPos) {
          stField field;
          field.sName = "line " + std::to_string(++iLine);
          field.sText = sText.substr(nPos, nEnd - nPos);
          record.fields.push_back(std::move(field));
        }
        nPos = nEnd + 1;
      }
    }
    pRecords->push_back(std::move(record));
    Collect(child, pRecords);
  }
}

}  // namespace

// Reads the document twice: line by line into tokens, which give the findings with their lines,
// then as a whole with pugixml, which gives the records. The line checks come first, so their
// findings are there even when pugixml refuses the document.
void CheckXml(std::string_view sBytes, const std::vector<stLine>& lines, CFindings& findings) {
  stCheckResult& result = findings.Result();
  std::vector<stToken> tokens;
  for (const auto& line : lines) {
    if (line.sText.substr(0, 5) == "<?xml") {
      findings.Add(line.iNumber, "", 1, "", "no XML declaration is expected");
      // The declaration is left out of the tokens, so the order check still begins at the mfd tag
      // and does not add a second finding for the same line.
      continue;
    }
    tokens.push_back(ScanLine(line, findings));
    if (tokens.back().tag != eTag::kText && tokens.back().tag != eTag::kEnd) CheckAttributes(tokens.back(), findings);
  }
  CStructure(tokens, findings).Check();

  // The document proper ends with "</mfd>" and no line end (an EAD line may follow it).
  std::string_view sDocument = sBytes;
  size_t nEad = sDocument.rfind("EAD");
  if (result.bHasEad && nEad != std::string_view::npos) sDocument = sDocument.substr(0, nEad);
  // The size test keeps the subtraction from wrapping. A document with no "</mfd>" anywhere is not
  // reported here, because CStructure already finds the end tag missing.
  if (sDocument.size() >= 6 && sDocument.substr(sDocument.size() - 6) != "</mfd>" &&
      sDocument.find("</mfd>") != std::string_view::npos) {
    int iLine = 0;
    for (const auto& token : tokens) {
      if (token.tag == eTag::kEnd && token.sName == "mfd") iLine = token.iLine;
    }
    // Column 7 is the first one after the six characters of "</mfd>".
    findings.Add(iLine, "mfd", 7, "", "line end or text after </mfd>");
  }

  pugi::xml_document document;
  // The encoding is given so that pugixml does not guess it: Windows-1252 bytes from 0x80 up are
  // in general not valid UTF-8. ToLatin1 undoes the conversion when the records are built.
  pugi::xml_parse_result parsed = document.load_buffer(sDocument.data(), sDocument.size(),
                                                       pugi::parse_default, pugi::encoding_latin1);
  if (!parsed) {
    findings.Add(0, "", 0, "", std::string("not well-formed XML: ") + parsed.description());
    return;
  }
  Collect(document, &result.records);
  // One tag per line: the n-th element is the n-th start or empty tag line.
  size_t nRecord = 0;
  for (const auto& token : tokens) {
    if ((token.tag == eTag::kStart || token.tag == eTag::kEmpty) && nRecord < result.records.size()) {
      result.records[nRecord].iLine = token.iLine;
      ++nRecord;
    }
  }
}

}  // namespace norvane::regcheck
