// The layer above, calling down as it may.
void Lower();

void Raise() {}
void Upper() { Lower(); }
