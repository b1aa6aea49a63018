/*
 * Computes several digests over the same bytes in one pass. Begin chooses the algorithms and
 * resets their state, Update feeds each chosen one, and Finish writes the results and ends the
 * run, so the calls must come in that order. The arrays of types, contexts and result slots are
 * all indexed by the enum's value, which is also the bit in a DigestSet. An object can be begun
 * again for the next stream and keeps its libcrypto objects until it is destroyed.
 */
#include "verify/digest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace zodizede {

namespace {

// libcrypto's names for the hash algorithms.
const char* FetchName(DigestAlgorithm algorithm) {
  switch (algorithm) {
    case DigestAlgorithm::Md5: return "MD5";
    case DigestAlgorithm::Sha1: return "SHA1";
    case DigestAlgorithm::Sha224: return "SHA224";
    case DigestAlgorithm::Sha256: return "SHA256";
    case DigestAlgorithm::Sha384: return "SHA384";
    case DigestAlgorithm::Sha512: return "SHA512";
    case DigestAlgorithm::Blake2b512: return "BLAKE2B-512";
    case DigestAlgorithm::Crc32: break;
  }
  // CRC-32 has no libcrypto name; Begin handles it before it would ask for one.
  return nullptr;
}

}  // namespace

bool Digests::Equals(DigestAlgorithm algorithm, const unsigned char* digest) const {
  // An algorithm that was not computed has a slot of zeros, which must not be compared as if it
  // were a digest.
  if ((computed & DigestBit(algorithm)) == 0) return false;
  return std::memcmp(bytes[static_cast<std::size_t>(algorithm)].data(), digest, DigestLength(algorithm)) == 0;
}

MultiDigest::MultiDigest() = default;

MultiDigest::~MultiDigest() {
  // Entries never used are still null, which the free functions accept.
  for (EVP_MD_CTX* context : contexts_) EVP_MD_CTX_free(context);
  for (EVP_MD* type : types_) EVP_MD_free(type);
}

void MultiDigest::Begin(DigestSet algorithms) {
  algorithms_ = algorithms;
  for (int i = 0; i < kDigestAlgorithmCount; ++i) {
    const auto algorithm = static_cast<DigestAlgorithm>(i);
    if ((algorithms & DigestBit(algorithm)) == 0) continue;
    if (algorithm == DigestAlgorithm::Crc32) {
      // Called with a null buffer, crc32 returns its starting value.
      crc_ = crc32(0L, Z_NULL, 0);
      continue;
    }
    // Fetched once: an implicit fetch at every file would cost more than
    // hashing a small one.
    if (types_[i] == nullptr) types_[i] = EVP_MD_fetch(nullptr, FetchName(algorithm), nullptr);
    // The context is kept as well; the init call below resets it for the new stream.
    if (contexts_[i] == nullptr) contexts_[i] = EVP_MD_CTX_new();
    // Without the algorithm (a libcrypto built without it) no digest can
    // match.
    if (types_[i] == nullptr || contexts_[i] == nullptr ||
        EVP_DigestInit_ex2(contexts_[i], types_[i], nullptr) != 1)
      algorithms_ = static_cast<DigestSet>(algorithms_ & ~DigestBit(algorithm));
  }
}

void MultiDigest::Update(const char* data, std::size_t size) {
  for (int i = 0; i < kDigestAlgorithmCount; ++i) {
    const auto algorithm = static_cast<DigestAlgorithm>(i);
    if ((algorithms_ & DigestBit(algorithm)) == 0) continue;
    if (algorithm == DigestAlgorithm::Crc32) {
      // crc32 takes an unsigned int length.
      for (std::size_t done = 0; done < size;) {
        const std::size_t part = std::min<std::size_t>(size - done, UINT_MAX);
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(data + done), static_cast<uInt>(part));
        done += part;
      }
    } else {
      EVP_DigestUpdate(contexts_[i], data, size);
    }
  }
}

void MultiDigest::Finish(Digests& out) {
  // Taken before the set is cleared at the end, and without the algorithms Begin had to drop.
  out.computed = algorithms_;
  for (int i = 0; i < kDigestAlgorithmCount; ++i) {
    const auto algorithm = static_cast<DigestAlgorithm>(i);
    auto& slot = out.bytes[i];
    // Clearing all slots first leaves nothing of an earlier result in a reused Digests.
    slot.fill(0);
    if ((algorithms_ & DigestBit(algorithm)) == 0) continue;
    // A CRC of 0x12345678 is shifted by 24, 16, 8 and 0, giving the bytes 12 34 56 78.
    if (algorithm == DigestAlgorithm::Crc32) {
      // As SFV writes it: most significant byte first.
      for (int k = 0; k < 4; ++k) slot[k] = static_cast<unsigned char>(crc_ >> (24 - 8 * k));
    } else {
      unsigned int length = 0;
      EVP_DigestFinal_ex(contexts_[i], slot.data(), &length);
    }
  }
  // A finalised context takes no more data, so Update does nothing until the next Begin.
  algorithms_ = 0;
}

}  // namespace zodizede
