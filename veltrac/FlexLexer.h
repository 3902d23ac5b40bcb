// The buffered scanner machinery shared by the engine's file scanners.
//
// Every format's scanner derives from one prefix class below (for example
// DSNFileFlexLexer) and adds its token operation lex(). The input is read in
// blocks of at most kFlexReadSize bytes into a buffer of kFlexBufferSize
// bytes; the text held is always followed by two zero bytes. Scanners that
// keep a per-character state trail cannot enlarge their buffer, so one token
// must fit in it.
//
// A fatal scanner condition (input failure, buffer overflow, allocation
// failure) is reported on the standard error stream and then thrown as a
// CScannerFatalError: it ends the read that met it, never the process. The
// read operations of CParseDriver catch it.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

union CSemanticValue;
struct CParseLocation;

constexpr int kFlexBufferSize = 16384;
constexpr int kFlexReadSize = 8192;

class CScannerFatalError : public std::runtime_error
{
public:
    explicit CScannerFatalError(const std::string& message) : std::runtime_error(message) {}
};

// One input buffer: the stream it reads and the bytes held from it.
struct CFlexBuffer
{
    enum EStatus { New = 0, Normal = 1, EndPending = 2 };

    std::istream* pStream = nullptr;
    std::vector<char> text;  // size + 2 bytes of text space
    size_t nPos = 0;         // current position
    int nSize = 0;           // size of the text space without the two terminators
    int nHeld = 0;           // bytes held
    bool bOwnsText = true;
    bool bInteractive = false;
    bool bAtLineStart = true;
    bool bFillBuffer = true;
    EStatus eStatus = New;
};

class FlexLexer
{
public:
    virtual ~FlexLexer() {}

    virtual void SwitchToBuffer(CFlexBuffer* buffer) = 0;
    virtual CFlexBuffer* CreateBuffer(std::istream* stream, int size) = 0;
    virtual void DeleteBuffer(CFlexBuffer* buffer) = 0;
    virtual void Restart(std::istream* stream) = 0;
    // The generic scan entry; the engine's parsers use lex() instead.
    virtual int Scan() = 0;
    virtual void SwitchStreams(std::istream* in, std::ostream* out) = 0;

    const char* Text() const { return m_pText; }
    int Length() const { return m_nLength; }
    int LineNumber() const { return m_nLineNumber; }
    bool Debug() const { return m_bDebug; }
    void SetDebug(bool on) { m_bDebug = on; }

protected:
    const char* m_pText = nullptr;
    int m_nLength = 0;
    int m_nLineNumber = 1;
    bool m_bDebug = false;
};

// The buffer handling of every engine scanner. Format scanners match their
// rules through BeginToken / Peek / Accept.
class CBufferedFlexLexer : public FlexLexer
{
public:
    CBufferedFlexLexer(std::istream* in, std::ostream* out, bool canGrowBuffer);
    ~CBufferedFlexLexer() override;

    void SwitchToBuffer(CFlexBuffer* buffer) override;
    CFlexBuffer* CreateBuffer(std::istream* stream, int size) override;
    void DeleteBuffer(CFlexBuffer* buffer) override;
    void Restart(std::istream* stream) override;
    int Scan() override;
    void SwitchStreams(std::istream* in, std::ostream* out) override;

    // Returns 1: there is never a further input after the end of the stream.
    virtual int Wrap();
    // 0 at the end of the stream or when it failed, -1 when it went bad,
    // else the count of bytes read (at most max).
    virtual int ReadInput(char* buffer, int max);
    virtual void WriteOutput(const char* text, int length);
    // Writes the message to the standard error stream and ends the read.
    [[noreturn]] virtual void LexerError(const char* message);

    // The format's token operation.
    virtual int lex(CSemanticValue* value, CParseLocation* location) = 0;

    bool CanGrowBuffer() const { return m_bCanGrow; }

protected:
    // Starts a token at the current position (sets up the input on the first
    // call).
    void BeginToken();
    // The byte at offset from the token start (0..255), or -1 at the end of
    // the input. Refills the buffer as needed.
    int Peek(size_t offset);
    // Takes length bytes from the token start as the token; Text() and
    // Length() then give it.
    void Accept(size_t length);
    // Whether the token start is at the beginning of a line.
    bool AtLineStart() const;
    // True once the input has ended and every held byte is consumed.
    bool AtEnd();

    CFlexBuffer* m_pBuffer = nullptr;
    std::istream* m_pIn = nullptr;
    std::ostream* m_pOut = nullptr;
    int m_nStartCondition = 0;

private:
    // Reads more input behind the held bytes; false when nothing came.
    bool Refill();
    // Puts back the byte that terminates the last token in place.
    void RestoreHeldChar();

    bool m_bCanGrow;
    bool m_bStarted = false;
    bool m_bAtLineStart = true;
    bool m_bHolding = false;
    size_t m_nHoldPos = 0;
    char m_cHeld = 0;
};

// The prefix classes of the engine's six formats. The session, design and
// pin-class scanners keep a state trail and so cannot grow their buffer.
#define VELTRAC_FLEX_PREFIX_CLASS(Name, CanGrow)                                 \
    class Name : public CBufferedFlexLexer                                       \
    {                                                                            \
    public:                                                                      \
        explicit Name(std::istream* in = nullptr, std::ostream* out = nullptr)  \
            : CBufferedFlexLexer(in, out, CanGrow) {}                            \
    };

VELTRAC_FLEX_PREFIX_CLASS(SessionFileFlexLexer, false)
VELTRAC_FLEX_PREFIX_CLASS(DSNFileFlexLexer, false)
VELTRAC_FLEX_PREFIX_CLASS(NetListFileFlexLexer, true)
VELTRAC_FLEX_PREFIX_CLASS(PinclassFileFlexLexer, false)
VELTRAC_FLEX_PREFIX_CLASS(DOFileFlexLexer, true)
VELTRAC_FLEX_PREFIX_CLASS(BundleFileFlexLexer, true)

#undef VELTRAC_FLEX_PREFIX_CLASS
