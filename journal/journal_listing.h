// Readable forms of a journal's records, one line each with every field as name=value (texts
// in double quotes and characters in single quotes, other bytes as \xNN), and the listing of
// a whole journal file that the journal tool prints.
#pragma once

#include <string>
#include <vector>

#include "journal/journal_records.h"

namespace norvane {

class CFiscalJournal;

std::string DescribeHeader(const stJournalHeader& header);
std::string DescribeDocument(char cTag, const stJournalDocument& document);
std::string DescribeItem(char cTag, const stJournalItem& item);
std::string DescribePayment(const stJournalPayment& payment);
std::string DescribeTotaliser(const stJournalTotaliser& totaliser);
std::string DescribeKeyedTotal(char cTag, const stJournalKeyedTotal& total);

// The journal's record area in walk order, one line per record; a byte that is no tag is
// shown alone ("? 0x7F").
std::vector<std::string> WalkLines(CFiscalJournal& journal);
// The used slots of the two keyed-total tables, non-fiscal totalisers first.
std::vector<std::string> KeyedTotalLines(CFiscalJournal& journal);

// The listing of a journal file, read without changing it: its header, its current document
// with its item and payment slots, its records in walk order, its keyed totals and whether
// the tag file beside it holds its digest under the mask in sMaskHost ("" when none is given).
std::string JournalListing(const std::string& sJournalHost, const std::string& sMaskHost);

}  // namespace norvane
