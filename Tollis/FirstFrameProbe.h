#pragma once

class QQuickWindow;

namespace tollis::app {

// A measuring switch for the start-up benchmark, off unless the environment
// sets TOLLIS_FIRST_FRAME_REPORT to a file descriptor: once `window` has
// drawn and shown its first frame, one line goes to that descriptor,
//     first-frame rss-kb=<resident memory> libraries=<shared objects mapped>
//                 cpu-ms=<processor time of all threads so far>
// and the program quits as if its window had been closed. The benchmark's
// floor program reports through the same code.
void reportFirstFrameIfAsked(QQuickWindow *window);

} // namespace tollis::app
