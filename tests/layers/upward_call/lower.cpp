// A lower layer that calls a function of the layer above it by name: the
// symbol check must name the call.
void Raise();

void Lower() { Raise(); }
