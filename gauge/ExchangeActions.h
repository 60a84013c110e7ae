#pragma once
// What an exchange asks of whoever runs it (a dialog with a port and a timer, or a test):
// an ordered list of actions, produced for each input (start, bytes arrived, timer tick).

#include "gauge/Bytes.h"
#include "platform/Settings.h"

#include <string>
#include <variant>
#include <vector>

namespace gauge {

// Caption and icon of a message box.
enum class MessageKind {
    Information, // "Информация", information icon: results
    Error,       // "Ошибка", error icon: failures
    Warning,     // "Предупреждение": a missing table or a wrong entry
    Message,     // "Сообщение": cancelled steps
    Plain,       // the standard message dialog: program title, no icon
};

struct SendFrame {
    Bytes bytes;
};
struct StartTimer {};
struct StopTimer {};
struct SetTimerInterval {
    int milliseconds;
};
struct ShowProgress {
    std::string caption;
    int maximum;
};
struct SetProgress {
    int position;
};
struct HideProgress {};
struct ShowMessage {
    MessageKind kind;
    std::string text;
};
struct ClosePort {};
// The exchange is over; nothing more will come from it. `completed`: it did what it was
// started for (the table written or read, the access level set). Every other ending is not
// completed, a refusal by the gauge included, whatever caption its message has.
struct ExchangeFinished {
    bool completed = false;
};

using Action = std::variant<SendFrame, StartTimer, StopTimer, SetTimerInterval, ShowProgress,
                            SetProgress, HideProgress, ShowMessage, ClosePort, ExchangeFinished>;
using Actions = std::vector<Action>;

// Intervals of the exchange timer. The exchange period is the timer's interval when the
// dialog is created; after an exchange has ended with a result the dialog keeps
// `afterFinishMs` until the period is set again.
struct ExchangeTimings {
    int exchangePeriodMs = static_cast<int>(Settings::kDefaultExchangePeriodMs);
    int finishingTickMs = 500;
    int afterFinishMs = 5000;
};

} // namespace gauge
