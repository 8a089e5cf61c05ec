<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** Draws a captcha code as a PNG with GD: shifted, tilted letters over lines and dots. */
final class CaptchaImage
{
    private const WIDTH = 150;
    private const HEIGHT = 50;

    public static function available(): bool
    {
        return function_exists('imagecreatetruecolor') && function_exists('imagepng');
    }

    public static function png(string $code): string
    {
        $image = imagecreatetruecolor(self::WIDTH, self::HEIGHT);
        imagefill($image, 0, 0, imagecolorallocate($image, 246, 248, 250));
        for ($i = 0; $i < 6; $i++) {
            $colour = imagecolorallocate($image, random_int(150, 210), random_int(150, 210), random_int(150, 210));
            imageline(
                $image,
                random_int(0, self::WIDTH),
                random_int(0, self::HEIGHT),
                random_int(0, self::WIDTH),
                random_int(0, self::HEIGHT),
                $colour
            );
        }
        $slot = intdiv(self::WIDTH - 10, max(1, strlen($code)));
        foreach (str_split($code) as $i => $char) {
            // Each letter drawn small with GD's built-in font, then enlarged and tilted.
            $glyph = imagecreatetruecolor(10, 16);
            $back = imagecolorallocate($glyph, 255, 255, 255);
            imagefill($glyph, 0, 0, $back);
            imagecolortransparent($glyph, $back);
            $ink = imagecolorallocate($glyph, random_int(10, 80), random_int(10, 80), random_int(60, 140));
            imagestring($glyph, 5, 1, 0, $char, $ink);
            $rotated = imagerotate($glyph, random_int(-25, 25), $back);
            imagecolortransparent($rotated, $back);
            $size = random_int(30, 38);
            imagecopyresized(
                $image,
                $rotated,
                6 + $i * $slot + random_int(-2, 4),
                random_int(2, self::HEIGHT - $size - 1),
                0,
                0,
                intdiv($size * imagesx($rotated), max(1, imagesy($rotated))),
                $size,
                imagesx($rotated),
                imagesy($rotated)
            );
            imagedestroy($glyph);
            imagedestroy($rotated);
        }
        for ($i = 0; $i < 150; $i++) {
            $colour = imagecolorallocate($image, random_int(100, 200), random_int(100, 200), random_int(100, 200));
            imagesetpixel($image, random_int(0, self::WIDTH - 1), random_int(0, self::HEIGHT - 1), $colour);
        }
        ob_start();
        imagepng($image);
        imagedestroy($image);
        return (string) ob_get_clean();
    }
}
