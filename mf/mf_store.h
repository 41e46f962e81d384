// The record store of the three printer generations: reads back the record files a split left in
// a folder ("mf01.tmp" ...), area by area and record by record. One implementation driven by the
// generation table; the records are served as they stand and nothing in them is trusted here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "mf/mf_generation.h"

namespace norvane {

class CFileStream;

// Modes of iRead.
constexpr int kMfReadFirst = 0, kMfReadLast = 1, kMfReadNext = 2, kMfReadPrevious = 3;

class CMfStoreBase {
 public:
  CMfStoreBase(const CMfStoreBase&) = delete;
  CMfStoreBase& operator=(const CMfStoreBase&) = delete;
  virtual ~CMfStoreBase();

  // The folder, ending with a path separator; a file's path is the folder text and its name.
  void SetFolder(std::string_view sFolder) { m_sFolder = sFolder; }
  const std::string& Folder() const { return m_sFolder; }

  // Opens and counts the generation's record files: 0, or 1 (nothing left open) when a file the
  // generation needs cannot be opened.
  int iOpenFiles();
  // One record of an area into pBuffer (nSize bytes): 0 when read; 1 for no such record, an area
  // not accepted or not open, or a buffer smaller than the area's record (nothing read then).
  int iRead(int iArea, int iMode, void* pBuffer, size_t nSize);
  // The area-26 count held in "mf11.tmp"; 0 when it is empty or missing.
  uint32_t iReadMf11Count();
  int iCloseFiles();
  // Deletes every record file of the generation from the folder, also those never opened.
  int iDeleteFiles();
  int iCloseAndDeleteFiles();

  // Records counted in an area's file at the last open (0 for an area not accepted).
  int32_t Count(int iArea) const;
  // The record size of an area in this generation (0 for an area not accepted).
  size_t RecordSize(int iArea) const;
  // The current-record buffer of an area, of its record size (empty for an area not accepted);
  // a run clears them all before it opens the files.
  std::span<char> Current(int iArea);
  void ClearCurrentRecords();

  eMfGeneration Generation() const { return m_gen.eGen; }

 protected:
  explicit CMfStoreBase(eMfGeneration eGen);

 private:
  enum class eReader { None, Plain, FourWay, OneBased };
  eReader ReaderOf(int iArea, int& iFile) const;

  const stMfGeneration& m_gen;
  std::string m_sFolder;
  std::array<std::unique_ptr<CFileStream>, kMfRecordFiles> m_files;
  std::array<int32_t, kMfRecordFiles> m_counts{};
  std::array<int32_t, kMfRecordFiles> m_cursors{};
  std::array<std::string, kMfRecordFiles> m_current;
};

class CMfStore : public CMfStoreBase {
 public:
  CMfStore() : CMfStoreBase(eMfGeneration::Default) {}
};

class CMfStore3 : public CMfStoreBase {
 public:
  CMfStore3() : CMfStoreBase(eMfGeneration::Gen3) {}
};

class CMfStore4 : public CMfStoreBase {
 public:
  CMfStore4() : CMfStoreBase(eMfGeneration::Gen4) {}
};

}  // namespace norvane
