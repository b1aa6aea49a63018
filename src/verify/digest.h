#pragma once
// The digests of one stream of bytes under several algorithms at once:
// libcrypto for the hashes, zlib for CRC-32.

#include <array>
#include <cstddef>
#include <cstdint>

#include "verify/checksumlist.h"

typedef struct evp_md_st EVP_MD;
typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace zodizede {

// A set of algorithms, one bit each (bit = the enum's value).
using DigestSet = std::uint8_t;
constexpr DigestSet DigestBit(DigestAlgorithm algorithm) {
  return static_cast<DigestSet>(1u << static_cast<unsigned>(algorithm));
}

struct Digests {
  std::array<std::array<unsigned char, kMaxDigestBytes>, kDigestAlgorithmCount> bytes{};
  DigestSet computed = 0;  // an algorithm libcrypto lacks matches nothing
  // The first DigestLength(algorithm) bytes of its slot.
  bool Equals(DigestAlgorithm algorithm, const unsigned char* digest) const;
};

class MultiDigest {
 public:
  MultiDigest();
  ~MultiDigest();
  MultiDigest(const MultiDigest&) = delete;
  MultiDigest& operator=(const MultiDigest&) = delete;

  void Begin(DigestSet algorithms);
  void Update(const char* data, std::size_t size);
  // The digest of every algorithm begun, of the bytes since Begin.
  void Finish(Digests& out);

 private:
  DigestSet algorithms_ = 0;
  std::array<EVP_MD*, kDigestAlgorithmCount> types_{};
  std::array<EVP_MD_CTX*, kDigestAlgorithmCount> contexts_{};
  unsigned long crc_ = 0;
};

}  // namespace zodizede
