#pragma once
// A view that may take a menu command before the frame does.

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // true when the view handled the command (or deliberately ignores it); false hands it to the
    // frame.
    virtual bool OnCommand(int commandId) = 0;
};
