#pragma once
// Penpanel's byte buffer: the suite's ZBuffer (two zero bytes kept behind the
// contents) with the copy, append and Qt-path file operations Penpanel uses.

#include "foundation/buffer.h"

#include <QString>

namespace penpanel {

class ZBuffer : public foundation::ZBuffer {
 public:
  ZBuffer() = default;

  // Exactly `n` zero bytes; its callers use it on empty buffers only.
  bool Create(int n);
  void Assign(const void* bytes, int n);
  void Copy(const ZBuffer& other);
  // False, and no change, for a null source or n below 1.
  bool Append(const void* bytes, int n);
  // False and unchanged when the file cannot be opened; emptied on a short read.
  bool LoadFromFile(const QString& path);
  bool SaveToFile(const QString& path) const;
  int size() const { return static_cast<int>(Size()); }
};

// Creates the parent folders and writes the bytes, replacing the file whole
// (a temporary file beside it, renamed over it). False for a null source.
bool SaveBytesToFile(const void* bytes, int n, const QString& path);

}  // namespace penpanel
