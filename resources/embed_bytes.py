"""Writes a C++ source that holds the bytes of one file as a constant array.

Usage: embed_bytes.py <input> <output.cpp> <symbol>
"""
import sys


def main(source, target, symbol):
    with open(source, "rb") as f:
        data = f.read()
    lines = []
    for start in range(0, len(data), 24):
        lines.append(",".join(str(b) for b in data[start:start + 24]))
    with open(target, "w") as out:
        out.write("// Generated from %s; do not edit.\n" % source.split("/")[-1])
        out.write("#include <cstddef>\n\n")
        out.write("extern const unsigned char %s[];\n" % symbol)
        out.write("extern const std::size_t %s_size;\n" % symbol)
        out.write("alignas(16) const unsigned char %s[] = {\n" % symbol)
        out.write(",\n".join(lines))
        out.write("};\n")
        out.write("const std::size_t %s_size = %d;\n" % (symbol, len(data)))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3])
