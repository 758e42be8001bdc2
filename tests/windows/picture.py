"""The pixels of a picture, read with ImageMagick, for the Windows tests' checks."""
import subprocess


def pixels(path):
    """(width, height, bytes of RGB) of a picture."""
    size = subprocess.run(["identify", "-format", "%w %h\n", path], check=True, capture_output=True, text=True)
    w, h = (int(v) for v in size.stdout.split()[:2])
    data = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return w, h, data
