/*
 * Holds the about box's notice as one compile-time constant. The about box's table in controls.cpp
 * sets it as the text of its scrolling text area, so nothing reads it at run time except that
 * view.
 */
#pragma once
// The about box's notice to the customer (UTF-8, lines by "\n"): warranty, maintenance
// and service, support hours, answer forms, care of the reader.
#include <string_view>

namespace tarvel {

// The adjacent literals are joined into one string at compile time, and the string_view points at
// static storage that lives for the whole program. Sections are separated by "\n\n", with each
// heading in capitals on its own line, and the last sentence has no line end. Letters such as ç,
// ş, ğ, ı and İ take two bytes each in UTF-8, so size() counts bytes, not letters. A view that
// needs CR LF must convert the "\n" ends itself, as toWide does.
inline constexpr std::string_view kAboutNotice =
    "Sayın Müşterimiz,\n"
    "\n"
    "Tarvel okuma programını ve optik okuyucunuzu seçtiğiniz için teşekkür ederiz. Aşağıdaki "
    "bilgileri dikkatle okumanızı ve cihazın yanında saklamanızı rica ederiz.\n"
    "\n"
    "GARANTİ ŞARTLARI\n"
    "Optik okuyucunuz teslim tarihinden başlayarak iki yıl süreyle malzeme ve işçilik "
    "hatalarına karşı garantimiz altındadır. Garanti süresi içinde arızalanan parçalar ücret "
    "alınmadan onarılır ya da değiştirilir. Kullanım kılavuzuna aykırı kullanım, düşürme, "
    "sıvı teması, yetkisiz kişilerce yapılan onarım ve uygun olmayan elektrik tesisatından "
    "doğan arızalar garanti kapsamı dışındadır. Garanti belgenizi ve faturanızı saklayınız.\n"
    "\n"
    "BAKIM VE SERVİS\n"
    "Cihazınızın yılda en az bir kez yetkili servisimizce genel bakımdan geçirilmesini "
    "öneririz. Yoğun sınav dönemlerinden önce yapılacak bakım, okuma hatalarını ve "
    "beklenmedik duruşları büyük ölçüde önler. Servise gönderilecek cihazlar orijinal "
    "ambalajında ya da sağlam bir kutuda, arızanın kısa bir tarifiyle birlikte "
    "gönderilmelidir.\n"
    "\n"
    "DESTEK SAATLERİ\n"
    "Teknik destek hattımız hafta içi her gün 09.00 ile 18.00, cumartesi günleri 09.00 ile "
    "13.00 saatleri arasında hizmet vermektedir. Sınav dönemlerinde destek saatlerimiz "
    "ayrıca duyurulur. Aradığınızda programın sürüm numarasını ve okuyucunuzun modelini "
    "hazır bulundurmanız işlemlerinizi hızlandıracaktır.\n"
    "\n"
    "CEVAP KAĞITLARI HAKKINDA\n"
    "Okuma kalitesi büyük ölçüde formun baskısına ve kağıdına bağlıdır. Formlarınızı "
    "okuyucunuza uygun ölçü ve kalınlıkta, zamanlama işaretleri net basılmış olarak "
    "hazırlatınız. Kağıtların katlanmamış, buruşmamış, nemlenmemiş olmasına dikkat ediniz. "
    "Kodlamalarda yumuşak uçlu kurşun kalem kullanılmasını, işaretlerin kutuyu tam "
    "doldurmasını ve silinen işaretlerin iz bırakmamasını adaylara hatırlatınız. Yeni bir "
    "form tasarımını toplu okumadan önce mutlaka birkaç deneme kağıdıyla sınayınız.\n"
    "\n"
    "OKUYUCUNUN KULLANIMI VE KORUNMASI\n"
    "Cihazı düz ve sarsıntısız bir zemine, doğrudan güneş ışığından ve ısı kaynaklarından "
    "uzak bir yere yerleştiriniz. Okuma camlarını ve besleme makaralarını üreticinin "
    "önerdiği temizlik kartı ya da hafif nemli, tüy bırakmayan bir bezle düzenli olarak "
    "temizleyiniz; çözücü içeren temizlik maddeleri kullanmayınız. Kağıt sıkıştığında "
    "cihazı kapatıp kağıdı besleme yönünde nazikçe çekiniz. Cihazı kullanmadığınız zamanlarda "
    "toz örtüsüyle koruyunuz ve fişini prizden çekiniz.\n"
    "\n"
    "YAZILIM GÜNCELLEMELERİ\n"
    "Programın yeni sürümleri garanti süresi boyunca ücretsiz olarak sağlanır. Güncelleme "
    "yapmadan önce program klasöründeki ayar dosyasının, form dosyalarının ve veri "
    "dosyalarınızın bir yedeğini almanızı öneririz.\n"
    "\n"
    "Sorularınız ve önerileriniz için bize her zaman ulaşabilirsiniz. İyi çalışmalar dileriz.";

} // namespace tarvel
