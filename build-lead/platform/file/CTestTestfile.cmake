# CMake generated Testfile for 
# Source directory: /work/main/platform/file
# Build directory: /work/main/build-lead/platform/file
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
