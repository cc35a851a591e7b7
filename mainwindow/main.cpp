// Marvoli's entry point.
#include "mainwindow/startup.h"

int main() { ProgramStart(); }
