#pragma once
// The transport codec of a session: a packet's wire form and the cutting of the received TCP byte
// stream back into packets.
//
// Wire form: the header big-endian; every byte from offset 4 to Length - 1 XORed with one key byte
// (the XOR of the two session key bytes) and with the low byte of the standard CRC-32 table entry
// of the byte's position modulo 256; then the CRC-32 (zlib's) of those scrambled bytes,
// big-endian, in bytes 0 to 3. Scrambling is framing, not secrecy: anyone who reads the stream
// can undo it.

#include <cstdint>

#include "module/network/packet.h"
#include "module/network/socket.h"

namespace Network::Session {

class ICipher {
public:
    // Releases the receive buffer.
    virtual ~ICipher() = default;
    // The free part of the receive buffer, for the socket layer to read into; null when full.
    virtual IoBuffer* GetReceiveBuffer() = 0;
    // Adds the bytes that the socket layer wrote into the descriptor to the buffered data.
    virtual void CommitReceived() = 0;
    // Turns a host-order packet into its wire form in place, with the sequence number; the key
    // is read now, so a key replaced earlier applies from this packet on.
    virtual void Encode(std::uint16_t sequence, PacketBuffer& packet) = 0;
    // The next complete, checked packet in host order with its payload unscrambled, owned by the
    // caller; null when none is complete yet or the stream is broken.
    virtual PacketBuffer* Decode() = 0;
    // True once the stream cannot be decoded: a Length below 16 or above 1024, or a failed CRC.
    // Only Init clears it.
    virtual bool IsBroken() const = 0;
    // Starts a fresh stream: a new empty receive buffer.
    virtual void Init() = 0;
    // Releases the receive buffer.
    virtual void Free() = 0;
};

} // namespace Network::Session

namespace Network::Session::Cipher {

// The stream codec of a TCP connection.
class TCP final : public ICipher {
public:
    // The two key bytes are read at every Encode and Decode; they are not owned and must outlive
    // the codec.
    explicit TCP(const std::uint8_t* key);
    ~TCP() override;
    TCP(const TCP&) = delete;
    TCP& operator=(const TCP&) = delete;

    IoBuffer* GetReceiveBuffer() override;
    void CommitReceived() override;
    void Encode(std::uint16_t sequence, PacketBuffer& packet) override;
    PacketBuffer* Decode() override;
    bool IsBroken() const override { return m_bBroken; }
    void Init() override;
    void Free() override;

private:
    std::uint8_t KeyByte() const { return static_cast<std::uint8_t>(m_pKey[0] ^ m_pKey[1]); }

    const std::uint8_t* m_pKey;
    IoBuffer m_Io;
    PacketBuffer* m_pBuffer = nullptr;  // the receive buffer; its first bytes are the current packet
    std::uint32_t m_dwEnd = 0;          // bytes received into it
    std::uint32_t m_dwPosition = 4;     // first byte of the current packet not yet unscrambled
    std::uint32_t m_dwCrc = 0;          // zlib's running CRC-32 of the current packet's bytes so far
    bool m_bBroken = false;
};

} // namespace Network::Session::Cipher
