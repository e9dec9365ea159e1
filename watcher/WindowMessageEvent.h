#pragma once
// A window message as a Qt program receives it: an event whose type is the message number,
// carrying the parameter the platform posted with it (for 1021, the message store's notification).

#include <QEvent>

#include <cstdint>

class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(std::uint32_t message, void* parameter)
        : QEvent(static_cast<QEvent::Type>(message)), parameter_(parameter)
    {
    }
    void* parameter() const { return parameter_; }

private:
    void* parameter_;
};
