// The entry of a layer's link check (cmake/ProgramLayers.cmake): linked with
// the whole of one layer and only the layers below it, so that a call to a
// layer above leaves a symbol nothing defines and the build fails. It is
// never run.
int main() { return 0; }
