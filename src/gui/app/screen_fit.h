#pragma once
// Keeps a top-level window whole on the screen it is on.
class QWidget;

namespace qdx {

// No larger than the screen's free area, frame included, and moved inside
// it; a window not yet shown is centred on the screen.
void fitOnScreen(QWidget& window);

} // namespace qdx
