#pragma once
// The progress window as the file commands drive it. The window implements it (and lets
// pending window messages run in SetPosition); the default does nothing, for tools and tests.

#include <string>

class FileProgress {
public:
    virtual ~FileProgress() = default;
    virtual void Show(const std::string& /*caption*/, int /*maximum*/) {}
    virtual void SetPosition(int /*position*/) {}
    virtual void Hide() {}
};
