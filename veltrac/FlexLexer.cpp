#include "FlexLexer.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <new>

CBufferedFlexLexer::CBufferedFlexLexer(std::istream* in, std::ostream* out, bool canGrowBuffer)
    : m_pIn(in), m_pOut(out), m_bCanGrow(canGrowBuffer)
{
}

CBufferedFlexLexer::~CBufferedFlexLexer()
{
    delete m_pBuffer;
}

void CBufferedFlexLexer::SwitchToBuffer(CFlexBuffer* buffer)
{
    if (buffer == m_pBuffer)
        return;
    RestoreHeldChar();
    if (m_pBuffer)
        m_pBuffer->bAtLineStart = m_bAtLineStart;
    m_pBuffer = buffer;
    if (m_pBuffer)
        m_bAtLineStart = m_pBuffer->bAtLineStart;
}

CFlexBuffer* CBufferedFlexLexer::CreateBuffer(std::istream* stream, int size)
{
    CFlexBuffer* buffer = nullptr;
    try {
        buffer = new CFlexBuffer;
        buffer->text.assign(static_cast<size_t>(size) + 2, '\0');
    } catch (const std::bad_alloc&) {
        delete buffer;
        LexerError("out of dynamic memory in yy_create_buffer()");
    }
    buffer->pStream = stream;
    buffer->nSize = size;
    buffer->bOwnsText = true;
    buffer->bInteractive = false;
    buffer->bFillBuffer = true;
    buffer->bAtLineStart = true;
    buffer->eStatus = CFlexBuffer::New;
    return buffer;
}

void CBufferedFlexLexer::DeleteBuffer(CFlexBuffer* buffer)
{
    if (!buffer)
        return;
    if (buffer == m_pBuffer) {
        RestoreHeldChar();
        m_pBuffer = nullptr;
    }
    delete buffer;
}

void CBufferedFlexLexer::Restart(std::istream* stream)
{
    RestoreHeldChar();
    if (!m_pBuffer)
        m_pBuffer = CreateBuffer(m_pIn, kFlexBufferSize);
    m_pIn = stream;
    m_pBuffer->pStream = stream;
    m_pBuffer->nPos = 0;
    m_pBuffer->nHeld = 0;
    m_pBuffer->text[0] = m_pBuffer->text[1] = '\0';
    m_pBuffer->bAtLineStart = true;
    m_pBuffer->eStatus = CFlexBuffer::New;
    m_bAtLineStart = true;
    m_bStarted = true;
    if (m_nStartCondition == 0)
        m_nStartCondition = 1;
}

int CBufferedFlexLexer::Scan()
{
    std::cerr << "in ExampleFlexLexer::yylex() !" << std::endl;
    return 0;
}

void CBufferedFlexLexer::SwitchStreams(std::istream* in, std::ostream* out)
{
    if (in) {
        DeleteBuffer(m_pBuffer);
        m_pIn = in;
        SwitchToBuffer(CreateBuffer(in, kFlexBufferSize));
        m_bAtLineStart = true;
        m_bStarted = true;
        if (m_nStartCondition == 0)
            m_nStartCondition = 1;
    }
    if (out)
        m_pOut = out;
}

int CBufferedFlexLexer::Wrap()
{
    return 1;
}

int CBufferedFlexLexer::ReadInput(char* buffer, int max)
{
    std::istream* in = m_pBuffer ? m_pBuffer->pStream : m_pIn;
    if (!in || in->eof() || in->fail())
        return 0;
    in->read(buffer, max);
    if (in->bad())
        return -1;
    return static_cast<int>(in->gcount());
}

void CBufferedFlexLexer::WriteOutput(const char* text, int length)
{
    if (m_pOut && length > 0)
        m_pOut->write(text, length);
}

void CBufferedFlexLexer::LexerError(const char* message)
{
    std::cerr << message << std::endl;
    throw CScannerFatalError(message);
}

void CBufferedFlexLexer::RestoreHeldChar()
{
    if (m_pBuffer && m_bHolding) {
        m_pBuffer->text[m_nHoldPos] = m_cHeld;
    }
    m_bHolding = false;
}

void CBufferedFlexLexer::BeginToken()
{
    if (!m_bStarted) {
        m_bStarted = true;
        if (m_nStartCondition == 0)
            m_nStartCondition = 1;
        if (!m_pIn)
            m_pIn = &std::cin;
        if (!m_pOut)
            m_pOut = &std::cout;
        if (!m_pBuffer) {
            m_pBuffer = CreateBuffer(m_pIn, kFlexBufferSize);
            m_bAtLineStart = true;
        }
    }
    RestoreHeldChar();
    m_pText = nullptr;
    m_nLength = 0;
}

bool CBufferedFlexLexer::Refill()
{
    CFlexBuffer& b = *m_pBuffer;
    if (b.eStatus == CFlexBuffer::EndPending)
        return false;

    // Keep the bytes from the token start onwards at the front.
    const int moved = b.nHeld - static_cast<int>(b.nPos);
    if (b.nPos > 0 && moved > 0)
        std::memmove(b.text.data(), b.text.data() + b.nPos, static_cast<size_t>(moved));
    b.nPos = 0;
    b.nHeld = moved;

    int space = b.nSize - moved - 1;
    if (space <= 0) {
        if (!m_bCanGrow)
            LexerError("input buffer overflow, can't enlarge buffer because scanner uses REJECT");
        try {
            b.nSize *= 2;
            b.text.resize(static_cast<size_t>(b.nSize) + 2);
        } catch (const std::bad_alloc&) {
            LexerError("out of dynamic memory in yy_get_next_buffer()");
        }
        space = b.nSize - moved - 1;
    }

    const int count = ReadInput(b.text.data() + moved, std::min(space, kFlexReadSize));
    if (count < 0)
        LexerError("input in flex scanner failed");
    if (count == 0) {
        b.eStatus = CFlexBuffer::EndPending;
        b.text[static_cast<size_t>(b.nHeld)] = '\0';
        b.text[static_cast<size_t>(b.nHeld) + 1] = '\0';
        return false;
    }
    b.nHeld += count;
    b.eStatus = CFlexBuffer::Normal;
    b.text[static_cast<size_t>(b.nHeld)] = '\0';
    b.text[static_cast<size_t>(b.nHeld) + 1] = '\0';
    return true;
}

int CBufferedFlexLexer::Peek(size_t offset)
{
    while (m_pBuffer->nPos + offset >= static_cast<size_t>(m_pBuffer->nHeld)) {
        if (!Refill())
            return -1;
    }
    return static_cast<unsigned char>(m_pBuffer->text[m_pBuffer->nPos + offset]);
}

void CBufferedFlexLexer::Accept(size_t length)
{
    CFlexBuffer& b = *m_pBuffer;
    char* start = b.text.data() + b.nPos;
    for (size_t i = 0; i < length; ++i)
        if (start[i] == '\n')
            ++m_nLineNumber;
    if (length > 0)
        m_bAtLineStart = start[length - 1] == '\n';
    b.nPos += length;
    // Terminate the token in place; the byte is put back at the next token.
    m_nHoldPos = b.nPos;
    m_cHeld = b.text[b.nPos];
    b.text[b.nPos] = '\0';
    m_bHolding = true;
    m_pText = start;
    m_nLength = static_cast<int>(length);
}

bool CBufferedFlexLexer::AtLineStart() const
{
    return m_bAtLineStart;
}

bool CBufferedFlexLexer::AtEnd()
{
    return Peek(0) < 0;
}
