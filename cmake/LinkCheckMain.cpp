// The main of the link checks (cmake/VorrelLinkCheck.cmake): linked, never run.
int main() {
    return 0;
}
