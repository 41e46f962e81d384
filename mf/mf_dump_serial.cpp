// The serial number and model of a fiscal-memory dump of the default generation, for the dump
// identification: the first identification record of a record stream or of a chip image.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "mf/mf_block_reader.h"
#include "mf/mf_image.h"
#include "mf/mf_image_splitter.h"
#include "mf/mf_store.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr uint32_t kIdentificationArea = 23;
constexpr size_t kSerialAt = 119, kModelAt = 141, kTextMax = 20;
constexpr size_t kImageIdentification = 204;  // room of an identification entry's data

// The text at nAt of the data, up to its terminator or the data's end (bytes past the end read
// as zero), cut to 20 characters.
std::string TextAt(std::string_view data, size_t nAt) {
  if (nAt >= data.size()) return {};
  const std::string_view rest = data.substr(nAt, kTextMax);
  return std::string(rest.substr(0, rest.find('\0')));
}

int Take(std::string_view data, char (&szSerial)[21], char (&szModel)[21]) {
  std::snprintf(szSerial, sizeof szSerial, "%20.20s", TextAt(data, kSerialAt).c_str());
  std::snprintf(szModel, sizeof szModel, "%s", TextAt(data, kModelAt).c_str());
  return 0;
}

// The first area-23 block of a record stream read from offset 0; the search ends at the end
// marker, the end of the file or a damaged block.
int SerialFromStream(CFileStream& dump, char (&szSerial)[21], char (&szModel)[21]) {
  CMfBlockReader reader(dump, MfGeneration(eMfGeneration::Default));
  if (!reader.Start()) return 1;
  stMfBlock block;
  while (reader.Next(block) == eMfBlockRead::Block) {
    if (block.uArea == kIdentificationArea) return Take(block.payload, szSerial, szModel);
  }
  return 1;
}

// The first area-23 entry of a chip image's directory, its data cut to its 204 bytes of room and
// unescaped when the entry says so.
int SerialFromImage(CFileStream& dump, char (&szSerial)[21], char (&szModel)[21]) {
  std::string sImage;
  if (!ReadMfImage(dump, sImage)) return 1;
  int iResult = 1;
  WalkMfImageDirectory(sImage, eMfGeneration::Default, [&](const stMfImageEntry& entry) {
    if (entry.ucType != kIdentificationArea) return true;
    std::string sData(kImageIdentification, '\0');
    const size_t nLength = std::min<size_t>(entry.uLength, kImageIdentification);
    const size_t nAddress = MfImageDataAddress(entry.uOffset);
    if (nAddress < sImage.size()) {
      sImage.copy(sData.data(), std::min(nLength, sImage.size() - nAddress), nAddress);
    }
    if (entry.Escaped()) {
      const size_t nKept = UnescapeMfImageData(reinterpret_cast<uint8_t*>(sData.data()), nLength);
      std::fill(sData.begin() + static_cast<std::ptrdiff_t>(nKept), sData.end(), '\0');
    }
    iResult = Take(sData, szSerial, szModel);
    return false;
  });
  return iResult;
}

}  // namespace

int CMfStore::iReadSerial(std::string_view sDumpPath, char (&szSerial)[21], char (&szModel)[21]) {
  // Both outputs change only once the record is found.
  char szFoundSerial[21] = {}, szFoundModel[21] = {};
  const bool bImage = IsMfChipImage(eMfGeneration::Default, sDumpPath);
  CFileStream dump;
  if (sDumpPath.empty() || !dump.Open(sDumpPath, "rb")) return 1;
  const int iResult = bImage ? SerialFromImage(dump, szFoundSerial, szFoundModel)
                             : SerialFromStream(dump, szFoundSerial, szFoundModel);
  if (iResult != 0) return 1;
  std::memcpy(szSerial, szFoundSerial, sizeof szFoundSerial);
  std::memcpy(szModel, szFoundModel, sizeof szFoundModel);
  return 0;
}

}  // namespace norvane
