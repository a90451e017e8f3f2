// The byte-order functions and macros inet_guest and inet_compare both
// apply to a 64-bit value v, in the order of their answers.
#define BYTE_ORDER_RESULTS(v)                                                               \
    {htonl(static_cast<uint32_t>(v)), htons(static_cast<uint16_t>(v)),                      \
     ntohl(static_cast<uint32_t>(v)), ntohs(static_cast<uint16_t>(v)), htobe16(v), htole16(v), \
     be16toh(v), le16toh(v), htobe32(v), htole32(v), be32toh(v), le32toh(v), htobe64(v),     \
     htole64(v), be64toh(v), le64toh(v), bswap_16(v), bswap_32(v), bswap_64(v)}
