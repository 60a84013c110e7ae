/*
 * Carries progress from a worker to the window's thread as posted calls; each checks its QPointer
 * there, as the window may be gone by then.
 */
#include "app/BackgroundWork.h"

#include <QMetaObject>
#include <QProgressBar>

void CrossThreadProgress::Show(const std::string& caption, int maximum) {
    maximum_ = maximum;
    // No percent from 0 up equals -1, so the first position gets through.
    shownPercent_ = -1;
    QMetaObject::invokeMethod(form_,
                              [form = form_, text = QString::fromStdString(caption), maximum] {
                                  if (form)
                                      form->Begin(text, 0, maximum);
                              });
}

void CrossThreadProgress::SetPosition(int position) {
    const int maximum = maximum_;
    // 64 bits, since position * 100 overflows an int above 21474836.
    const int percent = maximum > 0 ? static_cast<int>(std::int64_t{position} * 100 / maximum) : 0;
    if (percent == shownPercent_.exchange(percent))
        return;
    QMetaObject::invokeMethod(form_, [form = form_, position] {
        if (form)
            form->progressBar()->setValue(position);
    });
}

void CrossThreadProgress::Hide() {
    QMetaObject::invokeMethod(form_, [form = form_] {
        if (form)
            form->hide();
    });
}
