#pragma once
// A SerialPort for tests: records every byte written, hands out scripted replies and
// fails writes on request. Nothing waits in real time.
#include "link/serial/serial_port.h"

#include <deque>
#include <functional>
#include <string>

namespace tarvel::test {

class FakeSerialPort : public SerialPort {
public:
    void setPortNumber(int n) override { number = n; }
    int portNumber() const override { return number; }
    bool open() override
    {
        ++opens;
        if (!openable) return false;
        opened = true;
        return true;
    }
    bool isOpen() const override { return opened; }
    void close() override
    {
        if (opened) ++closes;
        opened = false;
    }
    void setRtsHandshaking(bool on) override { handshaking = on; }
    void setRts(bool on) override { rts = on; }
    void clearBuffers() override
    {
        waiting.clear();
        ++clears;
    }
    bool dsr() override { return opened && dsrUp; }
    bool cts() override { return opened && ctsUp; }
    bool write(const std::string& bytes) override
    {
        if (!opened || failWrites > 0) {
            if (failWrites > 0) --failWrites;
            return false;
        }
        written += bytes;
        if (onWrite) onWrite(bytes);
        return true;
    }
    int inBufferCount() override { return static_cast<int>(waiting.size()); }
    std::string readAll() override
    {
        std::string out;
        out.swap(waiting);
        arrive();
        return out;
    }
    std::string read(int n) override
    {
        std::string out = waiting.substr(0, static_cast<size_t>(n));
        waiting.erase(0, out.size());
        arrive();
        return out;
    }
    // Bytes the reader sent while the program was busy can be fed in onDrop: they are
    // waiting when the program drops what waits before its next command.
    std::string dropWaiting() override
    {
        if (onDrop) onDrop();
        std::string out = readAll();
        dropped += out;
        return out;
    }
    bool failed() override { return broken; }
    bool waitForBytes(int) override
    {
        ++waits;
        if (later.empty()) return false;
        arrive();
        return true;
    }

    // Bytes waiting now, and pieces that arrive one by one: at each read or wait.
    void feed(const std::string& bytes) { waiting += bytes; }
    void feedLater(const std::string& bytes) { later.push_back(bytes); }

    int number = 1;
    bool openable = true;
    bool opened = true;
    bool dsrUp = true, ctsUp = true;
    bool handshaking = false, rts = false;
    bool broken = false;
    int failWrites = 0;
    int opens = 0, closes = 0, clears = 0, waits = 0;
    std::string written;
    std::string waiting;
    std::deque<std::string> later;
    std::function<void(const std::string&)> onWrite;
    std::function<void()> onDrop;
    std::string dropped;

private:
    void arrive()
    {
        if (later.empty()) return;
        waiting += later.front();
        later.pop_front();
    }
};

} // namespace tarvel::test
